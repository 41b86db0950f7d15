#include "trv/HostStringServices.h"

#include "platform/font/TextMeasure.h"

namespace quillo {

TextSize textSize(std::string_view text, const std::string& font, const std::string& ideographicFont) {
    const platform::TextExtent extent = platform::measureText(text, font, ideographicFont);
    return {extent.width, extent.height};
}

}  // namespace quillo
