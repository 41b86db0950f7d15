#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/image/Image.h"

namespace platform {

// PNG in and out, through libpng's simplified interface (its error jumps stay inside libpng).
class PngCodec {
public:
    static bool hasSignature(std::string_view bytes);
    static std::shared_ptr<const Image> decode(std::string_view bytes);
    static std::string encode(const Image& image);
};

}  // namespace platform
