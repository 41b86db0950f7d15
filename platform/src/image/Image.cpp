/*
 * Turns encoded pictures into an Image and an Image back into TIFF, PNG or JPEG bytes. The codec
 * for decoding is chosen by the data's signature, and raw pixels enter through fromRGBA. Failure
 * to decode shows as a null pointer, not an exception, when the format is unknown or memory runs
 * out.
 */
#include "platform/image/Image.h"

#include <new>

#include "GifDecoder.h"
#include "ImageSize.h"
#include "JpegCodec.h"
#include "PngCodec.h"
#include "TiffCodec.h"

namespace platform {

namespace {

// Encoders give empty bytes, not an exception, when memory runs out.
template <typename Encode>
std::string orEmpty(Encode encode)
{
    try {
        return encode();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

std::shared_ptr<const Image> Image::fromData(std::string_view bytes)
{
    try {
        // The first matching signature decides; if that decoder gives null, the others are not
        // tried.
        if (PngCodec::hasSignature(bytes))
            return PngCodec::decode(bytes);
        if (JpegCodec::hasSignature(bytes))
            return JpegCodec::decode(bytes);
        if (GifDecoder::hasSignature(bytes))
            return GifDecoder::decode(bytes);
        if (TiffCodec::hasSignature(bytes))
            return TiffCodec::decode(bytes);
    } catch (const std::bad_alloc&) {
        // A picture within the cap can still be more than this process can hold.
    }
    return nullptr;
}

std::shared_ptr<const Image> Image::fromRGBA(uint32_t width, uint32_t height, std::vector<uint8_t> rgba)
{
    // The product is taken in 64 bits so that it cannot wrap before the comparison. A 2 by 3 image
    // needs exactly 24 bytes.
    if (!image::isAcceptedSize(width, height) || rgba.size() != uint64_t{width} * height * 4)
        return nullptr;
    return std::shared_ptr<const Image>(new Image(width, height, std::move(rgba)));
}

std::string Image::TIFFRepresentation() const
{
    return orEmpty([this] { return TiffCodec::encode(*this); });
}

std::string Image::pngData() const
{
    return orEmpty([this] { return PngCodec::encode(*this); });
}

std::string Image::jpegData(int quality) const
{
    return orEmpty([this, quality] { return JpegCodec::encode(*this, quality); });
}

}  // namespace platform
