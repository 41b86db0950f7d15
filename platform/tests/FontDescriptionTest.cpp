/*
 * Checks how a font description is split into a family name and a size. Rows of a table are parsed
 * one by one, and both halves are compared with what the row expects. Where a description has no
 * usable size, the expected size is 24.
 */
#include "platform/font/FontDescription.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct DescriptionCase {
    const char* text;
    const char* family;
    float size;
};

// Names the row by its quoted text in GoogleTest's output, so blanks at the ends stay visible.
std::ostream& operator<<(std::ostream& out, const DescriptionCase& c) {
    return out << '"' << c.text << '"';
}

class FontDescriptionParse : public testing::TestWithParam<DescriptionCase> {};

TEST_P(FontDescriptionParse, SplitsFamilyAndSize) {
    const platform::FontDescription description = platform::FontDescription::parse(GetParam().text);
    EXPECT_EQ(description.family, GetParam().family) << GetParam().text;
    EXPECT_FLOAT_EQ(description.size, GetParam().size) << GetParam().text;
}

// A last word that is a number is cut from the family even when it cannot serve as a size: 0, -12,
// 5000, 1e60, inf and nan all leave "DejaVu Sans" at 24. "24pt" is not wholly a number, so it
// stays in the family. A lone "36" is a size with an empty family.
INSTANTIATE_TEST_SUITE_P(Descriptions, FontDescriptionParse, testing::Values(
    //              text                          family                  size
    DescriptionCase{"DejaVu Sans 24",             "DejaVu Sans",          24.0f},
    DescriptionCase{"WenQuanYi Micro Hei 12.5",   "WenQuanYi Micro Hei",  12.5f},
    DescriptionCase{"  DejaVu Sans \t 18  ",      "DejaVu Sans",          18.0f},
    DescriptionCase{"DejaVu Sans",                "DejaVu Sans",          24.0f},
    DescriptionCase{"DejaVu Sans 24pt",           "DejaVu Sans 24pt",     24.0f},
    DescriptionCase{"36",                         "",                     36.0f},
    DescriptionCase{"",                           "",                     24.0f},
    DescriptionCase{"   ",                        "",                     24.0f},
    DescriptionCase{"DejaVu Sans 0",              "DejaVu Sans",          24.0f},
    DescriptionCase{"DejaVu Sans -12",            "DejaVu Sans",          24.0f},
    DescriptionCase{"DejaVu Sans 5000",           "DejaVu Sans",          24.0f},
    DescriptionCase{"DejaVu Sans 1e60",           "DejaVu Sans",          24.0f},
    DescriptionCase{"DejaVu Sans inf",            "DejaVu Sans",          24.0f},
    DescriptionCase{"DejaVu Sans nan",            "DejaVu Sans",          24.0f},
    DescriptionCase{"Sans:weight=bold 20",        "Sans:weight=bold",     20.0f}));

}  // namespace
