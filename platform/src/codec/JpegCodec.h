#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/image/Image.h"

namespace platform {

// JPEG in and out through libjpeg. Its errors jump back (setjmp/longjmp) only into frames that
// hold plain data, so no C++ object is skipped on the way out.
class JpegCodec {
public:
    static bool hasSignature(std::string_view bytes);
    static std::shared_ptr<const Image> decode(std::string_view bytes);
    static std::string encode(const Image& image, int quality);
};

}  // namespace platform
