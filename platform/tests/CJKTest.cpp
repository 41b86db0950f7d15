/*
 * Tests the ideograph check and the UTF-8 decoding of the CJK text helpers. The check is tried on
 * named characters and then compared with ICU over the range where it takes a shortcut. The
 * decoding is tested through codePoints, which collects what forEachCodePoint visits, on
 * well-formed, malformed and empty text.
 */
#include "platform/text/CJK.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct IdeographCase {
    const char* what;
    char32_t c;
    bool ideograph;
};

// GoogleTest prints a parameter with this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const IdeographCase& c) {
    return out << '"' << c.what << '"';
}

class IsCJKIdeograph : public testing::TestWithParam<IdeographCase> {};

TEST_P(IsCJKIdeograph, FollowsTheIdeographicProperty) {
    EXPECT_EQ(platform::isCJKIdeograph(GetParam().c), GetParam().ideograph) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Characters, IsCJKIdeograph, testing::Values(
    IdeographCase{"Han 中", U'\u4E2D', true},
    IdeographCase{"Han 歌", U'\u6B4C', true},
    IdeographCase{"extension A 㐀", U'\u3400', true},
    IdeographCase{"extension B 𠀀", U'\U00020000', true},
    IdeographCase{"compatibility ideograph 豈", U'\uF900', true},
    IdeographCase{"iteration mark 〆", U'\u3006', true},
    IdeographCase{"hiragana あ", U'\u3042', false},
    IdeographCase{"katakana カ", U'\u30AB', false},
    IdeographCase{"hangul 한", U'\uD55C', false},
    IdeographCase{"Latin A", U'A', false},
    IdeographCase{"ideographic full stop 。", U'\u3002', false},
    IdeographCase{"fullwidth Ａ", U'\uFF21', false},
    IdeographCase{"beyond Unicode", char32_t{0x110000}, false}));

// Below U+3006 the function answers false without asking ICU. Walking the whole range shows that
// the shortcut hides no ideograph, and the inclusive end also covers the first character that ICU
// decides.
TEST(IsCJKIdeographBelowTheIterationMark, AgreesWithICUOnEveryCodePoint) {
    for (char32_t c = 0; c <= U'\u3006'; ++c) {
        ASSERT_EQ(platform::isCJKIdeograph(c), u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_IDEOGRAPHIC))
            << std::hex << static_cast<uint32_t>(c);
    }
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    platform::forEachCodePoint(text, [&](char32_t c, size_t, size_t) { out.push_back(c); });
    return out;
}

TEST(ForEachCodePoint, DecodesEveryLengthWithItsByteRange) {
    const std::string text = "a\u00E9\u4E2D\U00020000";
    std::vector<std::pair<size_t, size_t>> ranges;
    platform::forEachCodePoint(text, [&](char32_t, size_t begin, size_t end) { ranges.emplace_back(begin, end); });
    EXPECT_EQ(codePoints(text), (std::vector<char32_t>{U'a', U'\u00E9', U'\u4E2D', U'\U00020000'}));
    // The four characters take 1, 2, 3 and 4 bytes, so each range begins where the one before
    // ended and the last ends at 10, the size of the text.
    EXPECT_EQ(ranges, (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 3}, {3, 6}, {6, 10}}));
}

// The literal is split after each escape because a hex escape takes every hex digit that follows:
// "\x80a" would be read as one escape.
TEST(ForEachCodePoint, MalformedBytesBecomeReplacementsAndTheRestIsKept) {
    // A lone continuation byte, a truncated three-byte sequence, an overlong slash, a surrogate,
    // and a lead byte cut off by the end of the text.
    const std::string text = "\x80" "a" "\xE4\xB8" "b" "\xC0\xAF" "c" "\xED\xA0\x80" "d" "\xF0\x9F";
    std::vector<char32_t> decoded = codePoints(text);
    std::u32string kept;
    for (char32_t c : decoded) {
        if (c != U'\uFFFD') {
            kept.push_back(c);
        }
    }
    // How many replacements a broken sequence yields is left open; only the letters between, and a
    // replacement at each end, are required.
    EXPECT_EQ(kept, U"abcd");
    EXPECT_EQ(decoded.front(), U'\uFFFD');
    EXPECT_EQ(decoded.back(), U'\uFFFD');
}

TEST(ForEachCodePoint, EmptyTextVisitsNothing) {
    EXPECT_TRUE(codePoints("").empty());
}

}  // namespace
