#pragma once

#include "ImagePart.h"

namespace platform {

// The images part's ImagePart, over the codecs of this folder.
class CodecImagePart final : public ImagePart {
public:
    std::shared_ptr<const Image> decode(std::string_view bytes) override;
    std::string tiff(const Image& image) override;
    std::string png(const Image& image) override;
    std::string jpeg(const Image& image, int quality) override;
};

}  // namespace platform
