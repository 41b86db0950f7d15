#include "PngCodec.h"

#include <png.h>

#include "ImageSize.h"

namespace platform {

namespace {

// Frees libpng's state on every way out.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
};

// Whether deflate could unpack these bytes into the rows a header of this size needs: each row
// is a filter byte and at least one bit a pixel, and deflate packs at most 1032 bytes into one.
bool couldHold(std::string_view bytes, uint64_t width, uint64_t height)
{
    return height * (1 + (width + 7) / 8) <= uint64_t{bytes.size()} * 1032;
}

}  // namespace

bool PngCodec::hasSignature(std::string_view bytes)
{
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

std::shared_ptr<const Image> PngCodec::decode(std::string_view bytes)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        return nullptr;
    if (!image::isAcceptedSize(png.image.width, png.image.height) ||
        !couldHold(bytes, png.image.width, png.image.height))
        return nullptr;
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr))
        return nullptr;
    return Image::fromRGBA(png.image.width, png.image.height, std::move(rgba));
}

std::string PngCodec::encode(const Image& image)
{
    PngImage png;
    png.image.width = image.width();
    png.image.height = image.height();
    png.image.format = PNG_FORMAT_RGBA;
    // One compression pass into the largest buffer the result can need, then trimmed.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, image.rgba().data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace platform
