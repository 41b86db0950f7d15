#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A decoded picture: width x height pixels of 8-bit RGBA, straight (not premultiplied) alpha,
// rows top to bottom. Immutable once made, so it can be shared between threads.
class Image {
public:
    // Largest image accepted, in pixels; bigger headers are refused before pixels are allocated.
    static constexpr uint64_t maxPixelCount = 64'000'000;

    // Decodes PNG, JPEG, GIF (its first frame) or TIFF bytes, told apart by their signature.
    // None for other, damaged or truncated bytes, an empty image, or one above the pixel cap.
    static std::shared_ptr<const Image> fromData(std::string_view bytes);

    // An image of the given pixels (width * height * 4 bytes); none when the sizes disagree,
    // a side is zero or the image is above the pixel cap.
    static std::shared_ptr<const Image> fromRGBA(uint32_t width, uint32_t height, std::vector<uint8_t> rgba);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    // An uncompressed TIFF of the pixels (RGBA, 8 bits per sample, unassociated alpha);
    // `fromData` reads it back to the same size and pixels. Empty only when memory runs out.
    std::string TIFFRepresentation() const;

    // A PNG of the pixels (lossless, alpha kept); empty only when memory runs out.
    std::string pngData() const;

    // A baseline JPEG of the pixels at the given quality (clamped to 1..100); alpha is dropped.
    std::string jpegData(int quality = 90) const;

private:
    Image(uint32_t width, uint32_t height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), rgba_(std::move(rgba)) {}

    uint32_t width_;
    uint32_t height_;
    std::vector<uint8_t> rgba_;
};

}  // namespace platform
