/*
 * Checks looking fonts up by description and measuring text with them. Fonts come from
 * Font::named, and their widths and line heights are compared with each other more than with fixed
 * numbers, so the tests do not depend on exact metrics. DejaVu Sans and WenQuanYi Micro Hei have
 * to be installed. Later tests cover fallback, malformed UTF-8, very long text and use from
 * several threads.
 */
#include "platform/font/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Font;

TEST(Font, LoadsTheInstalledFamiliesAtTheirSize) {
    for (const char* family : {"DejaVu Sans", "WenQuanYi Micro Hei"}) {
        const auto font = Font::named(std::string(family) + " 30");
        ASSERT_TRUE(font) << family;
        EXPECT_EQ(font->family(), family);
        EXPECT_FLOAT_EQ(font->pointSize(), 30.0f);
        // A line is taller than the em and not absurdly so, whatever the font's exact metrics.
        EXPECT_GT(font->lineHeight(), 30.0f) << family;
        EXPECT_LT(font->lineHeight(), 60.0f) << family;
    }
}

// The second line shows that the size is part of what tells fonts apart, not the family alone.
TEST(Font, TheSameDescriptionGivesTheSameFont) {
    EXPECT_EQ(Font::named("DejaVu Sans 24"), Font::named("DejaVu Sans 24"));
    EXPECT_NE(Font::named("DejaVu Sans 24"), Font::named("DejaVu Sans 25"));
}

TEST(Font, TextScalesWithTheSize) {
    const auto small = Font::named("DejaVu Sans 20");
    const auto large = Font::named("DejaVu Sans 40");
    ASSERT_TRUE(small && large);
    const std::string text = "Take me home, country roads";
    EXPECT_GT(small->width(text), 0.0f);
    // Doubling the size is held to within 1% of the larger value, which leaves room for rounding
    // that differs between sizes.
    EXPECT_NEAR(large->width(text), 2.0f * small->width(text), 0.01f * large->width(text));
    EXPECT_NEAR(large->lineHeight(), 2.0f * small->lineHeight(), 0.01f * large->lineHeight());
}

TEST(Font, WidthGrowsWithTheText) {
    const auto font = Font::named("DejaVu Sans 24");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->width(""), 0.0f);
    EXPECT_GT(font->width("ab"), font->width("a"));
    // Both texts have three letters, so this fails if width only counts characters.
    EXPECT_GT(font->width("WWW"), font->width("iii"));
}

TEST(Font, MissingOrEmptyFamilyFallsBackToAnInstalledFont) {
    // The cases are an unknown family, no description at all, a size without a family, and a
    // family that is not valid UTF-8. The empty one has no size either and still has to give 24.
    for (const char* description : {"No Such Family Anywhere 24", "", "24", "\xFF\xFE 24"}) {
        const auto font = Font::named(description);
        ASSERT_TRUE(font) << description;
        EXPECT_FALSE(font->family().empty()) << description;
        EXPECT_FLOAT_EQ(font->pointSize(), 24.0f);
        EXPECT_GT(font->width("Hello"), 0.0f) << description;
        EXPECT_GT(font->lineHeight(), 0.0f) << description;
    }
}

TEST(Font, MalformedUTF8IsMeasuredAsReplacementCharacters) {
    const auto font = Font::named("DejaVu Sans 24");
    ASSERT_TRUE(font);
    // Split before b and c because both are hex digits and would otherwise be taken into the
    // escape in front of them.
    const std::string malformed = "a\xFF" "b\xE4\xB8" "c\xC0\xAF\xED\xA0\x80\xF0\x9F";
    // Strictly wider than the three letters alone, so the malformed bytes must take up room and
    // not be dropped.
    EXPECT_GT(font->width(malformed), font->width("abc"));
    EXPECT_GT(font->width("\x80"), 0.0f);
}

// Long texts are set in pieces; a piece boundary that falls inside a character must not split it.
TEST(Font, LongTextMeasuresAsTheSumOfItsCharacters) {
    const auto font = Font::named("WenQuanYi Micro Hei 24");
    ASSERT_TRUE(font);
    const size_t count = 800'000;  // three bytes each: more than two pieces, boundaries mid-character
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += "\u4E2D";
    }
    // Held as a double so that the product with 800,000 is not rounded to a float. The allowance
    // of half a character over the whole text means that one lost or added character already
    // fails.
    const double one = font->width("\u4E2D");
    EXPECT_NEAR(font->width(text), one * count, one * 0.5);
}

TEST(Font, ThreadsMeasureTheSameFontAlike) {
    const auto font = Font::named("DejaVu Sans 24");
    ASSERT_TRUE(font);
    const std::string text = "Concurrent measurement of one face";
    const float expected = font->width(text);
    // Sized before the threads start and never resized after, and each thread writes only its own
    // element, so no lock is needed.
    std::vector<float> seen(8, 0.0f);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Looks the font up again in each pass, so the lookup runs concurrently as well as
                // the measuring.
                const float width = Font::named("DejaVu Sans 24")->width(text);
                // The first width is always stored, and a later one only if it is wrong. A single
                // odd result among the 200 is therefore not overwritten by the correct ones that
                // follow it.
                if (i == 0 || width != expected) {
                    seen[t] = width;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (float width : seen) {
        EXPECT_EQ(width, expected);
    }
}

}  // namespace
