#include "lyrics/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace quillo {
namespace {

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// A converter that stops at the first sequence it cannot convert, either way.
Converter strictConverter(const char* encoding, UErrorCode& status) {
    Converter converter(ucnv_open(encoding, &status));
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return converter;
}

// A decoded text with, when asked for, the offset in the bytes where the character of each of
// its UTF-16 units starts.
struct Decoded {
    icu::UnicodeString text;
    std::vector<int32_t> starts;
};

std::optional<Decoded> decodeWithStarts(std::string_view bytes, const char* encoding, bool withStarts) {
    if (bytes.size() >= INT32_MAX) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const Converter converter = strictConverter(encoding, status);
    if (U_FAILURE(status)) return std::nullopt;
    // No sequence of these encodings gives more UTF-16 units than it has bytes.
    const auto capacity = static_cast<int32_t>(bytes.size());
    Decoded decoded;
    if (withStarts) decoded.starts.resize(bytes.size());
    UChar* const begin = decoded.text.getBuffer(capacity);
    UChar* target = begin;
    const char* source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, begin + capacity, &source, bytes.data() + bytes.size(),
                   withStarts ? decoded.starts.data() : nullptr, true, &status);
    const auto length = static_cast<int32_t>(target - begin);
    decoded.text.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (U_FAILURE(status)) return std::nullopt;
    if (withStarts) decoded.starts.resize(static_cast<size_t>(length));
    return decoded;
}

// Whether the unit at the index starts a character of its own: no second half of a pair, nor
// a second unit that one byte sequence gave.
bool startsCharacter(const Decoded& decoded, int32_t index) {
    if (index <= 0 || index >= decoded.text.length()) return true;
    const auto at = static_cast<size_t>(index);
    return !U16_IS_TRAIL(decoded.text[index]) && decoded.starts[at] != decoded.starts[at - 1];
}

// The span [from, to) of the old text that the edited text replaces, with what it holds
// there: the longest common beginning and end are left out, cut between characters.
struct Change {
    int32_t from;
    int32_t to;
    icu::UnicodeString replacement;
};

Change changeBetween(const Decoded& old, const icu::UnicodeString& edited) {
    const int32_t oldLength = old.text.length();
    const int32_t shorter = std::min(oldLength, edited.length());
    int32_t from = 0;
    while (from < shorter && old.text[from] == edited[from]) ++from;
    while (!startsCharacter(old, from)) --from;
    int32_t same = 0;  // units alike at the end
    while (same < shorter - from && old.text[oldLength - 1 - same] == edited[edited.length() - 1 - same]) ++same;
    while (!startsCharacter(old, oldLength - same)) --same;
    return {from, oldLength - same, icu::UnicodeString(edited, from, edited.length() - same - from)};
}

}  // namespace

std::optional<std::string> TextEncoding::decode(std::string_view bytes, const char* encoding) {
    auto decoded = decodeWithStarts(bytes, encoding, false);
    if (!decoded) return std::nullopt;
    std::string utf8;
    decoded->text.toUTF8String(utf8);
    return utf8;
}

std::optional<std::string> TextEncoding::encode(std::string_view utf8, const char* encoding) {
    if (utf8.size() >= INT32_MAX) return std::nullopt;
    const auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (text.isEmpty()) return std::string();
    UErrorCode status = U_ZERO_ERROR;
    const Converter converter = strictConverter(encoding, status);
    if (U_FAILURE(status)) return std::nullopt;
    const int32_t length = ucnv_fromUChars(converter.get(), nullptr, 0, text.getBuffer(), text.length(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    status = U_ZERO_ERROR;
    std::string bytes(static_cast<size_t>(length), '\0');
    ucnv_fromUChars(converter.get(), bytes.data(), length, text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return bytes;
}

std::optional<std::string> TextEncoding::splice(std::string_view bytes, const char* encoding, std::string_view edited) {
    const auto old = decodeWithStarts(bytes, encoding, true);
    if (!old || edited.size() >= INT32_MAX) return std::nullopt;
    const Change change = changeBetween(
        *old, icu::UnicodeString::fromUTF8(icu::StringPiece(edited.data(), static_cast<int32_t>(edited.size()))));
    std::string replacement;
    change.replacement.toUTF8String(replacement);
    const auto encoded = encode(replacement, encoding);
    if (!encoded) return std::nullopt;
    const auto byteAt = [&](int32_t index) {
        return index < old->text.length() ? static_cast<size_t>(old->starts[static_cast<size_t>(index)]) : bytes.size();
    };
    std::string spliced(bytes.substr(0, byteAt(change.from)));
    spliced += *encoded;
    spliced += bytes.substr(byteAt(change.to));
    return spliced;
}

}  // namespace quillo
