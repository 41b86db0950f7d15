/*
 * Checks that text shaped through the font of a GlyphMemo comes out exactly as the HarfBuzz font
 * beneath it shapes the same text. The fixture looks up a font file by family name, opens it with
 * FreeType and wraps the face in an hb_font_t, on which the test builds its memo. Each text is
 * then shaped with both fonts, and glyphs, advances and offsets are compared as one value. The
 * suite runs once per family in the list at the end, and a family without a match fails in SetUp.
 */
#include "platform/font/GlyphMemo.h"

#include "platform/font/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>

#include <string>
#include <vector>

namespace {

using platform::GlyphMemo;

struct Shaped {
    std::vector<hb_codepoint_t> glyphs;
    std::vector<hb_position_t> advances;
    std::vector<hb_position_t> offsets;
    bool operator==(const Shaped&) const = default;
};

// Script, direction and language are guessed from the text itself. The glyph arrays belong to the
// buffer, so their values are copied out before it is destroyed.
Shaped shape(hb_font_t* font, const std::string& text) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    Shaped shaped;
    for (unsigned int i = 0; i < count; ++i) {
        shaped.glyphs.push_back(infos[i].codepoint);
        shaped.advances.push_back(positions[i].x_advance);
        shaped.offsets.push_back(positions[i].x_offset);
    }
    hb_buffer_destroy(buffer);
    return shaped;
}

class GlyphMemoTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const auto file = platform::FontFile::match(GetParam());
        ASSERT_TRUE(file);
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        ASSERT_EQ(FT_New_Face(library_, file->path.c_str(), file->index, &face_), 0);
        // 23 * 64 + 17 is 1489 in FreeType's 1/64 point units, about 23.27 points; at 72 dpi a
        // point is one pixel. The width of 0 means the same as the height.
        ASSERT_EQ(FT_Set_Char_Size(face_, 0, 23 * 64 + 17, 72, 72), 0);  // a size whose advances round
        // The font takes its own reference to the face, so TearDown gives back both that one and
        // the fixture's, and closes the library last.
        font_ = hb_ft_font_create_referenced(face_);
    }
    void TearDown() override {
        hb_font_destroy(font_);
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_t* font_ = nullptr;
};

// Kerning, ligatures, marks, glyphs the font lacks, ideographs, malformed bytes: each shaped as
// the FreeType font shapes it, when first asked and again from memory.
TEST_P(GlyphMemoTest, ShapesExactlyAsItsParent) {
    const GlyphMemo memo(font_);
    const std::vector<std::string> texts = {
        "AVATAR To Wa y, fi ffl",       "love night river light",  "e\u0301 n\u0303 a\u0308\u0304",
        "\u6708\u4EAE\u4EE3\u8868 Love", "\U0001F600 \uFFFF \u0378", "\xFF\xE4\xB8 abc",
        "",                             " ",                       "\t\x7F\x01",
    };
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts) EXPECT_EQ(shape(memo.font(), text), shape(font_, text)) << text << ", round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, GlyphMemoTest, testing::Values("DejaVu Sans", "DejaVu Serif", "WenQuanYi Micro Hei"));

}  // namespace
