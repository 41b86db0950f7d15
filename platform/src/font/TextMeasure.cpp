/*
 * Measures text that mixes CJK ideographs with other characters, each in its own font. The text is
 * cut into runs of one kind; widths add up, and the height is that of the tallest font used.
 */
#include "platform/font/TextMeasure.h"

#include "platform/font/Font.h"
#include "platform/text/CJK.h"

#include <algorithm>
#include <memory>

namespace platform {
namespace {

void addRun(TextExtent& extent, const std::shared_ptr<const Font>& font, std::string_view run) {
    // A font that could not be loaded adds nothing to the extent.
    if (font) {
        extent.width += font->width(run);
        extent.height = std::max(extent.height, font->lineHeight());
    }
}

}  // namespace

TextExtent measureText(std::string_view text, std::string_view font, std::string_view ideographicFont) {
    const std::shared_ptr<const Font> regular = Font::named(font);
    TextExtent extent;
    // Empty text has no width but still gets the regular font's line height.
    if (text.empty()) {
        addRun(extent, regular, text);
        return extent;
    }
    const std::shared_ptr<const Font> ideographic = Font::named(ideographicFont);
    size_t runBegin = 0;
    bool runIsIdeographic = false;
    forEachCodePoint(text, [&](char32_t c, size_t begin, size_t) {
        const bool ideograph = isCJKIdeograph(c);
        // A run ends where the kind changes: "ab漢字c" gives bytes 0-2, 2-8 and 8-9. The first test
        // keeps a leading ideograph from closing an empty run.
        if (begin > runBegin && ideograph != runIsIdeographic) {
            addRun(extent, runIsIdeographic ? ideographic : regular, text.substr(runBegin, begin - runBegin));
            runBegin = begin;
        }
        runIsIdeographic = ideograph;
    });
    addRun(extent, runIsIdeographic ? ideographic : regular, text.substr(runBegin));
    return extent;
}

}  // namespace platform

extern "C" void quillo_fonts_measureText(std::string_view text, std::string_view font, std::string_view ideographicFont,
                                         platform::TextExtent* extent) {
    *extent = platform::measureText(text, font, ideographicFont);
}
