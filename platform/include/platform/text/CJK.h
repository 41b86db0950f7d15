#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Whether the code point is a CJK ideograph (Unicode's Ideographic property: Han characters,
// compatibility ideographs and the extension blocks; not kana or hangul).
bool isCJKIdeograph(char32_t c);

// Whether the text is all ASCII, so holds no CJK ideograph: far cheaper to see than decoding it.
bool isASCII(std::string_view text);

// The code point that starts at text[offset], advancing offset past it. A malformed sequence
// gives U+FFFD and advances past the bytes that were read, so a loop always ends.
char32_t nextCodePoint(std::string_view text, size_t& offset);

// Calls visit(c, begin, end) for every code point of the UTF-8 text, with its byte range.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit&& visit) {
    size_t offset = 0;
    while (offset < text.size()) {
        const size_t begin = offset;
        const char32_t c = nextCodePoint(text, offset);
        visit(c, begin, offset);
    }
}

}  // namespace platform
