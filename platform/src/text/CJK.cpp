#include "platform/text/CJK.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace platform {

bool isCJKIdeograph(char32_t c) {
    // No character below the iteration mark is ideographic: Latin text never asks ICU.
    if (c < U'\u3006') return false;
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_IDEOGRAPHIC);
}

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

char32_t nextCodePoint(std::string_view text, size_t& offset) {
    // ICU's index and length are int32_t; texts beyond that are read in windows.
    constexpr size_t window = 1 << 30;
    const size_t length = std::min(text.size() - offset, window);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, i, static_cast<int32_t>(length), c);
    offset += static_cast<size_t>(i);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

}  // namespace platform
