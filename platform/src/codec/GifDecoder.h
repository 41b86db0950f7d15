#pragma once

#include <memory>
#include <string_view>

#include "platform/image/Image.h"

namespace platform {

// The first frame of a GIF through giflib, as large as the frame itself: the logical screen it
// claims holds no pixels of its own and is not read. Its transparent colour is fully transparent.
// A frame larger than its compressed data can hold is refused before its pixels are allocated.
class GifDecoder {
public:
    static bool hasSignature(std::string_view bytes);
    static std::shared_ptr<const Image> decode(std::string_view bytes);
};

}  // namespace platform
