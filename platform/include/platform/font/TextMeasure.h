#pragma once

#include <string_view>

namespace platform {

struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
};

// The size in points of a UTF-8 line set in two fonts (descriptions "Family Size"): runs of CJK
// ideographs in the ideographic font, every other character in the regular font. The width is
// the sum of the runs' widths, the height the greatest line height of the fonts used (the
// regular font's for an empty text). A font that cannot be loaded measures as nothing.
TextExtent measureText(std::string_view text, std::string_view font, std::string_view ideographicFont);

// The height measureText gives, found without setting the text.
float measureHeight(std::string_view text, std::string_view font, std::string_view ideographicFont);

}  // namespace platform

// measureText into *extent, for callers that load the fonts part on first use (platform::SharedPart).
extern "C" void quillo_fonts_measureText(std::string_view text, std::string_view font, std::string_view ideographicFont,
                                         platform::TextExtent* extent);
extern "C" float quillo_fonts_measureHeight(std::string_view text, std::string_view font, std::string_view ideographicFont);
