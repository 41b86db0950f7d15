/*
 * Converts between PNG bytes and Image through libpng's simplified API. Decoding reads the header,
 * checks its size and only then allocates and reads pixels; a failure gives null there and an
 * empty string when encoding.
 */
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
    // Runs on the header alone, because the buffer below takes its size from these numbers.
    if (!image::isAcceptedSize(png.image.width, png.image.height))
        return nullptr;
    // Set between the two reads, so libpng converts whatever the file holds to four bytes a pixel.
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
    // Takes the buffer's capacity in size and leaves the number of bytes written there.
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, image.rgba().data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace platform
