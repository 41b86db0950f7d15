#pragma once

#include <string_view>

namespace platform {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF). Runs of ASCII are passed over eight bytes at a time.
bool isValidUTF8(std::string_view bytes);

}  // namespace platform
