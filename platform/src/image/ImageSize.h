#pragma once

#include <cstdint>

#include "platform/image/Image.h"

namespace platform::image {

// Whether a decoder may allocate pixels for a header of this size: no side zero, within the cap.
inline bool isAcceptedSize(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && height <= Image::maxPixelCount / width;
}

}  // namespace platform::image
