/*
 * Converts text between UTF-8 and ICU strings; the length is checked first, so that narrowing it
 * to int32_t cannot overflow.
 */
#include "UnicodeText.h"

namespace quillo {

std::optional<icu::UnicodeString> unicodeText(std::string_view utf8) {
    if (utf8.size() > maxUnicodeTextBytes) return std::nullopt;
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string utf8Text(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace quillo
