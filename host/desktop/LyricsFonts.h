#pragma once

#include <pango/pango.h>

#include <string>
#include <string_view>

namespace quillo::desktop {

// The two lyrics fonts as Pango sets them: the families fontconfig gives the text measurement
// (the same font files) at the same pixel sizes, so a line drawn with a layout from here is as
// wide as the measurement says.
class LyricsFonts {
public:
    // From the settings lyricsFont and lyricsIdeoFont, read now.
    static LyricsFonts fromSettings();
    LyricsFonts(std::string_view regular, std::string_view ideographic);
    ~LyricsFonts();
    LyricsFonts(const LyricsFonts&) = delete;
    LyricsFonts& operator=(const LyricsFonts&) = delete;
    LyricsFonts(LyricsFonts&& other) noexcept;
    LyricsFonts& operator=(LyricsFonts&&) = delete;

    // Prepares a context for the lyrics: glyphs at unrounded positions and metrics unhinted,
    // as the measurement has them.
    static void prepare(PangoContext* context);

    // A new layout of the UTF-8 line: runs of CJK ideographs in the ideographic font, every
    // other character in the regular font.
    PangoLayout* layout(PangoContext* context, std::string_view line) const;

    // The regular font's description, e.g. for a text that is not lyrics at the same size.
    const PangoFontDescription* regular() const { return regular_; }

private:
    PangoFontDescription* regular_;
    PangoFontDescription* ideographic_;
};

}  // namespace quillo::desktop
