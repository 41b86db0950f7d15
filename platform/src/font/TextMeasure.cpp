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

// Calls visit(font, run) for each run of the text: ASCII as one run in the regular font,
// otherwise runs of CJK ideographs in the ideographic font and of everything else in the regular
// one. An empty text is one empty run in the regular font.
template <typename Visit>
void forEachRun(std::string_view text, const FontPair& fonts, Visit visit) {
    if (isASCII(text)) {
        visit(fonts.regular, text);
        return;
    }
    size_t runBegin = 0;
    bool runIsIdeographic = false;
    forEachCodePoint(text, [&](char32_t c, size_t begin, size_t) {
        const bool ideograph = isCJKIdeograph(c);
        if (begin > runBegin && ideograph != runIsIdeographic) {
            visit(runIsIdeographic ? fonts.ideographic : fonts.regular, text.substr(runBegin, begin - runBegin));
            runBegin = begin;
        }
        runIsIdeographic = ideograph;
    });
    visit(runIsIdeographic ? fonts.ideographic : fonts.regular, text.substr(runBegin));
}

}  // namespace

TextExtent measureText(std::string_view text, std::string_view font, std::string_view ideographicFont) {
    TextExtent extent;
    forEachRun(text, fontsNamed(font, ideographicFont), [&](const std::shared_ptr<const Font>& used, std::string_view run) {
        if (used) {
            extent.width += used->width(run);
            extent.height = std::max(extent.height, used->lineHeight());
        }
    });
    return extent;
}

float measureHeight(std::string_view text, std::string_view font, std::string_view ideographicFont) {
    float height = 0.0f;
    forEachRun(text, fontsNamed(font, ideographicFont), [&](const std::shared_ptr<const Font>& used, std::string_view) {
        if (used) height = std::max(height, used->lineHeight());
    });
    return height;
}

}  // namespace platform

extern "C" void quillo_fonts_measureText(std::string_view text, std::string_view font, std::string_view ideographicFont,
                                         platform::TextExtent* extent) {
    *extent = platform::measureText(text, font, ideographicFont);
}

extern "C" float quillo_fonts_measureHeight(std::string_view text, std::string_view font, std::string_view ideographicFont) {
    return platform::measureHeight(text, font, ideographicFont);
}
