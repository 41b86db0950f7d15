#pragma once

#include <memory>
#include <string_view>

#include "platform/image/Image.h"

namespace platform {

// The first frame of a GIF through giflib, placed on the logical screen; pixels the frame
// leaves uncovered, and its transparent colour, are fully transparent.
class GifDecoder {
public:
    static bool hasSignature(std::string_view bytes);
    static std::shared_ptr<const Image> decode(std::string_view bytes);
};

}  // namespace platform
