#include "platform/font/TextMeasure.h"

#include "platform/font/Font.h"
#include "platform/text/CJK.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace platform {
namespace {

// The fonts of the last text measured on this thread: views and layout queries measure line
// after line in the same two.
struct FontPair {
    std::string font;
    std::string ideographicFont;
    std::shared_ptr<const Font> regular;
    std::shared_ptr<const Font> ideographic;
};

const FontPair& fontsNamed(std::string_view font, std::string_view ideographicFont) {
    thread_local std::optional<FontPair> last;
    if (!last || last->font != font || last->ideographicFont != ideographicFont) {
        last = FontPair{std::string(font), std::string(ideographicFont), Font::named(font), Font::named(ideographicFont)};
    }
    return *last;
}

void addRun(TextExtent& extent, const std::shared_ptr<const Font>& font, std::string_view run) {
    if (font) {
        extent.width += font->width(run);
        extent.height = std::max(extent.height, font->lineHeight());
    }
}

}  // namespace

TextExtent measureText(std::string_view text, std::string_view font, std::string_view ideographicFont) {
    const FontPair& fonts = fontsNamed(font, ideographicFont);
    const std::shared_ptr<const Font>& regular = fonts.regular;
    TextExtent extent;
    // ASCII is one run in the regular font, as the walk below would find it.
    if (isASCII(text)) {
        addRun(extent, regular, text);
        return extent;
    }
    const std::shared_ptr<const Font>& ideographic = fonts.ideographic;
    size_t runBegin = 0;
    bool runIsIdeographic = false;
    forEachCodePoint(text, [&](char32_t c, size_t begin, size_t) {
        const bool ideograph = isCJKIdeograph(c);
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
