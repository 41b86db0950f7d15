/*
 * Small text helpers that work on UTF-8 bytes and decode code points only where a character's
 * class matters, in trimming and in the search for ideographs.
 */
#include "trv/HostStringServices.h"

#include "platform/text/CJK.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace quillo {
namespace {

bool isWhiteSpace(UChar32 c) {
    // U8_PREV gives a negative value for ill-formed bytes, which therefore count as text and stop
    // the trimming.
    return c >= 0 && u_isUWhiteSpace(c);
}

}  // namespace

const std::string& spaceString() {
    static const std::string space(" ");
    return space;
}

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr cuts at the text's end, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string trim(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end) {
        size_t next = begin;
        if (!isWhiteSpace(static_cast<UChar32>(platform::nextCodePoint(text, next)))) break;
        begin = next;
    }
    while (end > begin) {
        // A white-space character is at most three bytes long.
        const auto windowLength = static_cast<int32_t>(std::min<size_t>(end - begin, 4));
        // The window never reaches before begin, so the two ends cannot cross.
        const uint8_t* window = bytes + end - windowLength;
        int32_t characterStart = windowLength;
        UChar32 c = 0;
        // Moves characterStart back to the character's first byte. For "a" and U+3000, four bytes
        // in all, it goes from 4 to 1, so end drops by 3 and leaves "a".
        U8_PREV(window, 0, characterStart, c);
        if (!isWhiteSpace(c)) break;
        end -= static_cast<size_t>(windowLength - characterStart);
    }
    return std::string(text.substr(begin, end - begin));
}

bool containsCJKIdeographs(std::string_view text) {
    if (platform::isASCII(text)) return false;
    for (size_t offset = 0; offset < text.size();) {
        if (platform::isCJKIdeograph(platform::nextCodePoint(text, offset))) return true;
    }
    return false;
}

bool contains(std::string_view text, std::string_view part) {
    // Like the platform's search, an empty part is found nowhere.
    return !part.empty() && text.find(part) != std::string_view::npos;
}

}  // namespace quillo
