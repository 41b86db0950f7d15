#pragma once

// What the fuzz targets insist on besides "no crash": a broken promise stops the run like a crash
// does, so libFuzzer keeps the input.

#include <unicode/utf8.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// Whether the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
inline bool isUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace fuzz
