/*
 * Checks how measureText divides a line between a regular and an ideographic font, and the width
 * and height it gives. Expected values come from Font itself: the widths of the single runs added
 * up, or the line height of the tallest font used. Where no exact value is at hand, the tests
 * change one font's size and watch how the result moves. The remaining tests compare measureHeight
 * with measureText and feed in missing families and malformed UTF-8.
 */
#include "platform/font/TextMeasure.h"

#include "platform/font/Font.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::Font;
using platform::measureText;

// A font is named by its family followed by its size.
constexpr const char* regular = "DejaVu Sans 24";
constexpr const char* ideographic = "WenQuanYi Micro Hei 24";

struct FontChoiceCase {
    const char* what;
    const char* text;
    bool ideographicFontUsed;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be listed
// as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FontChoiceCase& c) {
    return out << '"' << c.what << '"';
}

class MeasureTextFontChoice : public testing::TestWithParam<FontChoiceCase> {};

// Only the ideographic font's size changes: the width follows it exactly when the text holds
// ideographs, and stays put when it does not.
TEST_P(MeasureTextFontChoice, IdeographsAndOnlyIdeographsUseTheIdeographicFont) {
    const FontChoiceCase& c = GetParam();
    // The two calls differ only in the ideographic size, 20 against 40, so any difference in width
    // must come from runs set in that font.
    const float small = measureText(c.text, regular, "WenQuanYi Micro Hei 20").width;
    const float large = measureText(c.text, regular, "WenQuanYi Micro Hei 40").width;
    EXPECT_GT(small, 0.0f) << c.what;
    if (c.ideographicFontUsed) {
        EXPECT_GT(large, small) << c.what;
    } else {
        // Exact equality is meant: with no run in the ideographic font, both calls measure the
        // same text in the same regular font.
        EXPECT_EQ(large, small) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, MeasureTextFontChoice, testing::Values(
    //             what                  text                                 ideographic font used
    FontChoiceCase{"Latin",              "Country roads, take me home",       false},
    FontChoiceCase{"kana",               "\u3042\u308A\u304C\u3068\u3046",    false},
    FontChoiceCase{"hangul",             "\uC0AC\uB791\uD574",                false},
    FontChoiceCase{"CJK punctuation",    "\u3001\u3002\u300C\u300D",          false},
    FontChoiceCase{"Han",                "\u6708\u4EAE\u4EE3\u8868\u6211\u7684\u5FC3", true},
    FontChoiceCase{"mixed",              "Love \u7231 you",                   true},
    FontChoiceCase{"compatibility",      "\uF900",                            true},
    FontChoiceCase{"extension B",        "\U00020000",                        true}));

TEST(MeasureText, WidthIsTheSumOfTheRunsInTheirFonts) {
    const auto latin = Font::named(regular);
    const auto han = Font::named(ideographic);
    ASSERT_TRUE(latin && han);
    // The line splits into four runs, and the spaces go with the Latin ones: "Song: ", two
    // ideographs, " (live) ", one ideograph. Each is measured alone, so nothing is kerned across a
    // change of font.
    const float expected = latin->width("Song: ") + han->width("\u6708\u4EAE") + latin->width(" (live) ") +
                           han->width("\u5FC3");
    EXPECT_NEAR(measureText("Song: \u6708\u4EAE (live) \u5FC3", regular, ideographic).width, expected, 0.01f);
}

TEST(MeasureText, HeightIsTheTallestFontUsed) {
    const auto latin = Font::named("DejaVu Sans 24");
    const auto han = Font::named("WenQuanYi Micro Hei 12");
    ASSERT_TRUE(latin && han);
    // The checks below tell the two fonts apart by height, so they need the Latin font at 24 to be
    // taller than the Han font at 12.
    ASSERT_GT(latin->lineHeight(), han->lineHeight());
    EXPECT_EQ(measureText("Hello", "DejaVu Sans 24", "WenQuanYi Micro Hei 12").height, latin->lineHeight());
    // With ideographs alone the smaller height is expected: a font that sets no run does not
    // count, even when it is the taller one.
    EXPECT_EQ(measureText("\u4E2D\u6587", "DejaVu Sans 24", "WenQuanYi Micro Hei 12").height, han->lineHeight());
    EXPECT_EQ(measureText("Hi \u4E2D", "DejaVu Sans 24", "WenQuanYi Micro Hei 12").height, latin->lineHeight());
    // The sizes are swapped here, so that taking the regular font's height for every mixed line
    // would not pass.
    EXPECT_EQ(measureText("Hi \u4E2D", "DejaVu Sans 12", "WenQuanYi Micro Hei 24").height,
              Font::named("WenQuanYi Micro Hei 24")->lineHeight());
}

// The height alone is the height measureText gives, for every way a line uses the two fonts.
TEST(MeasureText, HeightAloneIsTheMeasuredHeight) {
    const struct {
        const char* regular;
        const char* ideographic;
    } fontPairs[] = {
        {"DejaVu Sans 24", "WenQuanYi Micro Hei 12"},
        {"DejaVu Sans 12", "WenQuanYi Micro Hei 24"},
        {"No Such Family 20", "WenQuanYi Micro Hei 30"},
    };
    // Three pairs with nine lines each make 27 comparisons: either font the taller, a regular
    // family that does not exist, and lines that are empty, blank, mixed or cut inside a
    // character.
    for (const auto& fonts : fontPairs) {
        for (const std::string line : {"", "Hello", "\u4E2D\u6587", "Hi \u4E2D", "\u4E2D Hi", " ", "\u3042\u308A", "\xE4\xB8",
                                       "\u4E2D\xE4\xB8\u6587"}) {
            EXPECT_EQ(platform::measureHeight(line, fonts.regular, fonts.ideographic),
                      measureText(line, fonts.regular, fonts.ideographic).height)
                << '"' << line << "\" in " << fonts.regular << ", " << fonts.ideographic;
        }
    }
}

TEST(MeasureText, EmptyTextHasNoWidthAndTheRegularFontsHeight) {
    const auto latin = Font::named("DejaVu Sans 30");
    ASSERT_TRUE(latin);
    // The ideographic font is twice the size of the regular one, so its height would show at once
    // if an empty line used it.
    const platform::TextExtent extent = measureText("", "DejaVu Sans 30", "WenQuanYi Micro Hei 60");
    EXPECT_EQ(extent.width, 0.0f);
    EXPECT_EQ(extent.height, latin->lineHeight());
}

TEST(MeasureText, BiggerFontsMakeWiderLines) {
    const char* line = "Take me \u56DE\u5BB6";
    const platform::TextExtent small = measureText(line, "DejaVu Sans 18", "WenQuanYi Micro Hei 18");
    const platform::TextExtent large = measureText(line, "DejaVu Sans 36", "WenQuanYi Micro Hei 36");
    // Doubling both sizes should double the width. The margin of one per cent is for advances that
    // do not scale exactly: a small width of 100 admits a large one from about 198 to 202.
    EXPECT_NEAR(large.width, 2.0f * small.width, 0.01f * large.width);
    EXPECT_GT(large.height, small.height);
}

TEST(MeasureText, MissingFamiliesStillMeasure) {
    const platform::TextExtent extent = measureText("Hello \u4E16\u754C", "No Such Family 24", "Nor This One 24");
    EXPECT_GT(extent.width, 0.0f);
    EXPECT_GT(extent.height, 0.0f);
}

TEST(MeasureText, MalformedUTF8IsMeasured) {
    // In turn: a byte that never occurs in UTF-8, a sequence cut short, the same between two
    // ideographs, a four-byte sequence cut at the end, and an overlong form with a stray
    // continuation byte.
    for (const std::string line : {"\xFF", "\xE4\xB8", "\u4E2D\xE4\xB8\u6587", "abc\xF0\x9F", "\xC0\xAF\u4E2D\x80"}) {
        const platform::TextExtent extent = measureText(line, regular, ideographic);
        EXPECT_GT(extent.width, 0.0f);
        EXPECT_GT(extent.height, 0.0f);
    }
}

}  // namespace
