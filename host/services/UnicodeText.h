#pragma once

// UTF-8 to and from ICU's UTF-16 strings, for the host's text services.

#include <unicode/unistr.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// The longest text, in bytes, that the ICU-based services take (ICU counts in int32_t).
constexpr size_t maxUnicodeTextBytes = size_t{1} << 30;

// The UTF-8 text as UTF-16, ill-formed sequences replaced by U+FFFD; none when the text is longer
// than maxUnicodeTextBytes.
std::optional<icu::UnicodeString> unicodeText(std::string_view utf8);

// The text as UTF-8.
std::string utf8Text(const icu::UnicodeString& text);

}  // namespace quillo
