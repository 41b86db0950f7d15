/*
 * Looks up the part's entry point once and keeps the resulting pointer for later calls.
 */
#include "ImagePart.h"

#include "platform/part/SharedPart.h"

namespace platform {

ImagePart& ImagePart::loaded() {
    static ImagePart* const part =
        SharedPart::named("images").function<decltype(quillo_images_part)>("quillo_images_part")();
    return *part;
}

}  // namespace platform
