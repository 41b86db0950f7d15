/*
 * Tells whether a text is well-formed UTF-8, skipping ASCII eight bytes at a time and decoding
 * other characters singly.
 */
#include "platform/text/UTF8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t at = 0;
    while (at < text.size()) {
        uint64_t word = 0;
        if (text.size() - at >= sizeof word) {
            std::memcpy(&word, bytes + at, sizeof word);
            // A set high bit means a byte outside ASCII.
            if ((word & 0x8080808080808080ull) == 0) {
                at += sizeof word;
                continue;
            }
        }
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        int32_t length = 0;
        UChar32 c = 0;
        // Four bytes hold the longest sequence, and the cap keeps the length within int32_t.
        U8_NEXT(bytes + at, length, static_cast<int32_t>(std::min<size_t>(text.size() - at, 4)), c);
        if (c < 0) return false;
        at += static_cast<size_t>(length);
    }
    return true;
}

}  // namespace platform
