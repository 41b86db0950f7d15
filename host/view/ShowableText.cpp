#include "view/ShowableText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace quillo {
namespace {

constexpr std::string_view replacement = "\uFFFD";

bool isControl(UChar32 c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// An embedding, override, isolate or mark that reorders what follows it on the screen. All of
// them lie in U+061C or U+200E..U+2069, which spares ICU's lookup for every other character.
bool isBidiControl(UChar32 c) {
    return (c == 0x061C || (c >= 0x200E && c <= 0x2069)) && u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL);
}

// Whether a well-formed character of U+3000..U+CFFF or U+E000..U+FFFF (CJK text, mostly) starts
// at the offset: none of them is a control or a bidi control, so it is copied undecoded.
bool staysAsItIs(std::string_view text, size_t offset) {
    if (text.size() - offset < 3) return false;
    const auto lead = static_cast<unsigned char>(text[offset]);
    const auto isContinuation = [&](size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    return lead >= 0xE3 && lead <= 0xEF && lead != 0xED && isContinuation(offset + 1) && isContinuation(offset + 2);
}

// What a character that cannot stay is shown as.
std::string_view mended(UChar32 c) {
    if (c < 0) return replacement;
    return isBidiControl(c) ? "" : " ";
}

// The character at the offset: its code point (negative when the bytes are malformed) and
// how many bytes it takes.
struct Character {
    UChar32 c;
    size_t length;
};

Character characterAt(std::string_view text, size_t offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
    const auto available = static_cast<int32_t>(std::min<size_t>(text.size() - offset, U8_MAX_LENGTH));
    int32_t length = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, length, available, c);
    return {c, static_cast<size_t>(length)};
}

}  // namespace

void ShowableText::append(std::string& out, std::string_view text) {
    size_t offset = 0;
    while (offset < text.size()) {
        // Copy the run of characters that can stay as they are, then mend the one that ends it.
        size_t end = offset;
        Character next{0, 0};
        while (end < text.size()) {
            const auto byte = static_cast<unsigned char>(text[end]);
            if (byte >= 0x20 && byte < 0x7F) {
                ++end;
                continue;
            }
            if (staysAsItIs(text, end)) {
                end += 3;
                continue;
            }
            next = characterAt(text, end);
            if (next.c < 0 || isControl(next.c) || isBidiControl(next.c)) break;
            end += next.length;
        }
        out.append(text.substr(offset, end - offset));
        if (end == text.size()) return;
        out += mended(next.c);
        offset = end + next.length;
    }
}

std::string ShowableText::of(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append(out, text);
    return out;
}

}  // namespace quillo
