// The window draws the lines with Pango; the layout queries measure them with HarfBuzz and
// FreeType (quillo::textSize). Both must see the same width, or lines said to fit would not.
#include "desktop/LyricsFonts.h"
#include "platform/font/FontDescription.h"
#include "platform/font/FontFile.h"
#include "trv/HostStringServices.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <cmath>
#include <string>

namespace quillo::desktop {
namespace {

struct FontPair {
    std::string regular;
    std::string ideographic;
    bool hasIdeographs = true;  // fontconfig's fallback for a missing family has none
};

// The pairs mix equal and unequal sizes and one fractional size, so a size that was rounded, or
// taken from the wrong font of the pair, would show in the widths.
const FontPair fontPairs[] = {
    {"DejaVu Sans 24", "WenQuanYi Micro Hei 24"},
    {"DejaVu Serif 13", "WenQuanYi Micro Hei 31"},
    {"DejaVu Sans Mono 17.5", "WenQuanYi Micro Hei Mono 9"},
    {"No Such Family 20", "Nor This One 20", false},  // fontconfig's fallback, on both sides
};

// Among these are kerning pairs, letters that may join into ligatures, accents, mixed scripts,
// repeated and trailing spaces, and an empty line: places where two shapers could come to
// different widths.
const std::string lines[] = {
    "Lanterns on the river, carry me home",
    "河上的灯 带我回家",
    "每一扇窗 都为我留着一盏灯, every window",
    "AVAWAY Wolf \"quoted\" (1999) - fi ffl",
    "«Ça va?» Größe naïve café",
    "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十",
    "Double  spaces   and a trailing one ",
    " ",
    "",
};

class FontAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        LyricsFonts::prepare(context_);
    }
    void TearDown() override { g_object_unref(context_); }

    // Takes the logical rectangle, since the ink rectangle would leave out trailing spaces and be
    // empty for a line of spaces. Pango counts 1024 units to a pixel, so 2560 units give 2.5.
    float drawnWidth(const LyricsFonts& fonts, const std::string& line) const {
        PangoLayout* layout = fonts.layout(context_, line);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        return static_cast<float>(logical.width) / PANGO_SCALE;
    }

    PangoContext* context_ = nullptr;
};

TEST_F(FontAgreement, PangoDrawsEveryLineAsWideAsTheMeasurementWithinAPixel) {
    for (const FontPair& fonts : fontPairs) {
        const LyricsFonts pango(fonts.regular, fonts.ideographic);
        for (const std::string& line : lines) {
            // With a fallback that has no ideographs, the two sides need not agree on what stands
            // in for them.
            if (!fonts.hasIdeographs && quillo::containsCJKIdeographs(line)) continue;
            const float measured = quillo::textSize(line, fonts.regular, fonts.ideographic).width;
            EXPECT_NEAR(drawnWidth(pango, line), measured, 1.0f) << fonts.regular << " / " << fonts.ideographic
                                                                 << ": \"" << line << "\"";
        }
    }
}

TEST_F(FontAgreement, PangoLoadsTheFontFileThatTheMeasurementLoads) {
    for (const FontPair& fonts : fontPairs) {
        const LyricsFonts pango(fonts.regular, fonts.ideographic);
        PangoFont* font = pango_context_load_font(context_, pango.regular());
        // Only a fontconfig font has the pattern read below; the check also fails for a null font.
        ASSERT_TRUE(PANGO_IS_FC_FONT(font)) << fonts.regular;
        FcChar8* file = nullptr;
        // The string belongs to the font's pattern, so the font may be released only after the
        // comparison. Without a file entry the pointer stays null and the assertion below stops
        // the test.
        FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &file);
        const auto expected = platform::FontFile::match(platform::FontDescription::parse(fonts.regular).family);
        ASSERT_TRUE(expected && file) << fonts.regular;
        EXPECT_EQ(reinterpret_cast<const char*>(file), expected->path) << fonts.regular;
        g_object_unref(font);
    }
}

}  // namespace
}  // namespace quillo::desktop
