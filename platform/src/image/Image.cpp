/*
 * Hands decoding and encoding to the images part, which loads on first use, while raw RGBA pixels
 * become an image here without it.
 */
#include "platform/image/Image.h"

#include "ImagePart.h"
#include "ImageSize.h"

namespace platform {

std::shared_ptr<const Image> Image::fromData(std::string_view bytes)
{
    return ImagePart::loaded().decode(bytes);
}

std::shared_ptr<const Image> Image::fromRGBA(uint32_t width, uint32_t height, std::vector<uint8_t> rgba)
{
    // Widening to 64 bits keeps the product from wrapping; a 2 by 3 image needs exactly 24 bytes.
    if (!image::isAcceptedSize(width, height) || rgba.size() != uint64_t{width} * height * 4)
        return nullptr;
    return std::shared_ptr<const Image>(new Image(width, height, std::move(rgba)));
}

std::string Image::TIFFRepresentation() const
{
    return ImagePart::loaded().tiff(*this);
}

std::string Image::pngData() const
{
    return ImagePart::loaded().png(*this);
}

std::string Image::jpegData(int quality) const
{
    return ImagePart::loaded().jpeg(*this, quality);
}

}  // namespace platform
