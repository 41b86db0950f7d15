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
    // Largest image accepted, in pixels (64 MiB of RGBA): 4096 x 4096, room for the largest
    // photo a phone camera takes (4032 x 3024) and far beyond any artist photo of a web page.
    // Bigger headers are refused before pixels are allocated.
    static constexpr uint64_t maxPixelCount = 4096 * 4096;

    // Decodes PNG, JPEG, GIF (its first frame, at the frame's size) or TIFF bytes, told apart by
    // their signature. None for other, damaged or truncated bytes, an empty image, one above the
    // pixel cap, or a PNG, JPEG or GIF whose header claims more pixels than its bytes can code.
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
