#pragma once

#include "platform/image/Image.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What the images part (libquillo-images.so: libpng, libjpeg, libtiff, giflib) does for the
// core. The core loads it the first time an image is decoded or encoded, so that a program that
// never meets a picture never maps those libraries.
class ImagePart {
public:
    // The part, loaded once; throws SharedPartError when it cannot be loaded.
    static ImagePart& loaded();

    // As Image::fromData, TIFFRepresentation, pngData and jpegData say.
    virtual std::shared_ptr<const Image> decode(std::string_view bytes) = 0;
    virtual std::string tiff(const Image& image) = 0;
    virtual std::string png(const Image& image) = 0;
    virtual std::string jpeg(const Image& image, int quality) = 0;

protected:
    ~ImagePart() = default;
};

}  // namespace platform

// The part's entry point: its one ImagePart, made on first use and never destroyed.
extern "C" platform::ImagePart* quillo_images_part();
