#include "trv/HostStringServices.h"

#include "platform/font/TextMeasure.h"
#include "platform/part/SharedPart.h"

namespace quillo {

TextSize textSize(std::string_view text, const std::string& font, const std::string& ideographicFont) {
    // The fonts part is loaded when text is first measured: most commands never measure any.
    static auto* const measure = platform::SharedPart::named("fonts").function<decltype(quillo_fonts_measureText)>(
        "quillo_fonts_measureText");
    platform::TextExtent extent;
    measure(text, font, ideographicFont, &extent);
    return {extent.width, extent.height};
}

float textHeight(std::string_view text, const std::string& font, const std::string& ideographicFont) {
    static auto* const measure = platform::SharedPart::named("fonts").function<decltype(quillo_fonts_measureHeight)>(
        "quillo_fonts_measureHeight");
    return measure(text, font, ideographicFont);
}

}  // namespace quillo
