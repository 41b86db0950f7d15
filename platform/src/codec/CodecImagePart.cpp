#include "CodecImagePart.h"

#include "GifDecoder.h"
#include "JpegCodec.h"
#include "PngCodec.h"
#include "TiffCodec.h"

#include <new>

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

std::shared_ptr<const Image> CodecImagePart::decode(std::string_view bytes)
{
    try {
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

std::string CodecImagePart::tiff(const Image& image)
{
    return orEmpty([&image] { return TiffCodec::encode(image); });
}

std::string CodecImagePart::png(const Image& image)
{
    return orEmpty([&image] { return PngCodec::encode(image); });
}

std::string CodecImagePart::jpeg(const Image& image, int quality)
{
    return orEmpty([&image, quality] { return JpegCodec::encode(image, quality); });
}

}  // namespace platform

extern "C" platform::ImagePart* quillo_images_part()
{
    static auto* const part = new platform::CodecImagePart;
    return part;
}
