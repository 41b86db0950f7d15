// Image decoding over any bytes an image host may send. What decodes has sane sizes, and its
// TIFF rendition reads back to the same pixels (the artwork walk re-makes every photo from it).
#include "FuzzCheck.h"
#include "platform/image/Image.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::require;
    const auto image = platform::Image::fromData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!image) return 0;
    const uint64_t pixels = uint64_t{image->width()} * image->height();
    require(pixels > 0 && pixels <= platform::Image::maxPixelCount, "a decoded image is within the pixel cap");
    require(image->rgba().size() == pixels * 4, "four bytes a pixel");
    const auto again = platform::Image::fromData(image->TIFFRepresentation());
    require(again && again->width() == image->width() && again->height() == image->height() &&
                again->rgba() == image->rgba(),
            "the TIFF rendition keeps the pixels");
    return 0;
}
