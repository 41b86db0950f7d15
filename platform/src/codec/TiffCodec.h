#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/image/Image.h"

namespace platform {

// TIFF in and out through libtiff, in memory. Our own layout (8-bit RGB or RGBA, straight
// alpha, strips) is read row by row and exactly; any other layout libtiff can render is read
// through its RGBA interface.
class TiffCodec {
public:
    static bool hasSignature(std::string_view bytes);
    static std::shared_ptr<const Image> decode(std::string_view bytes);
    static std::string encode(const Image& image);
};

}  // namespace platform
