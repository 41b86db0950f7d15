#include "platform/font/WidthMemo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WidthMemo;

std::string textNumber(size_t number) { return "line " + std::to_string(number); }

TEST(WidthMemo, GivesBackEachWidthByItsExactText) {
    WidthMemo memo(1 << 16, 64);
    // Enough texts to grow the table several times; each keeps its own width.
    for (size_t i = 0; i < 20000; ++i) memo.remember(textNumber(i), static_cast<float>(i) + 0.25f);
    EXPECT_EQ(memo.size(), 20000u);
    for (size_t i = 0; i < 20000; ++i) {
        const float* width = memo.find(textNumber(i));
        ASSERT_NE(width, nullptr) << i;
        EXPECT_EQ(*width, static_cast<float>(i) + 0.25f) << i;
    }
    // Texts that share a prefix, a hash bucket or all but the case with kept ones.
    for (const std::string text : {"line", "line 20000", "line 7 ", "LINE 7", ""}) {
        EXPECT_EQ(memo.find(text), nullptr) << '"' << text << '"';
    }
}

TEST(WidthMemo, TheEmptyTextAndTextsAlikeButForOneByteAreKeptApart) {
    WidthMemo memo(16, 64);
    memo.remember("", 0.0f);
    memo.remember("ab", 2.0f);
    memo.remember(std::string("a\0b", 3), 3.0f);
    memo.remember("ab", 9.0f);  // already kept: the first width stays
    ASSERT_NE(memo.find(""), nullptr);
    EXPECT_EQ(*memo.find(""), 0.0f);
    EXPECT_EQ(*memo.find("ab"), 2.0f);
    EXPECT_EQ(*memo.find(std::string("a\0b", 3)), 3.0f);
    EXPECT_EQ(memo.size(), 3u);
}

// Long texts fill the blocks the texts are kept in unevenly: each is found whole wherever its
// block ended, and so is an empty text kept after them.
TEST(WidthMemo, TextsOfEveryLengthAreKeptWhole) {
    WidthMemo memo(1 << 12, 512);
    std::vector<std::string> texts;
    for (size_t i = 0; i < 600; ++i) texts.push_back(std::string(1 + (i * 37) % 500, static_cast<char>('a' + i % 26)) + std::to_string(i));
    for (size_t i = 0; i < texts.size(); ++i) memo.remember(texts[i], static_cast<float>(i));
    memo.remember("", -1.0f);
    for (size_t i = 0; i < texts.size(); ++i) {
        const float* width = memo.find(texts[i]);
        ASSERT_NE(width, nullptr) << i;
        EXPECT_EQ(*width, static_cast<float>(i)) << i;
    }
    ASSERT_NE(memo.find(""), nullptr);
    EXPECT_EQ(*memo.find(""), -1.0f);
}

TEST(WidthMemo, StaysWithinItsBounds) {
    WidthMemo memo(100, 8);
    memo.remember("nine byte", 1.0f);
    EXPECT_EQ(memo.find("nine byte"), nullptr) << "longer than the bound";
    for (size_t i = 0; i < 100; ++i) memo.remember(std::to_string(i), 1.0f);
    EXPECT_EQ(memo.size(), 100u);
    memo.remember("full", 2.0f);  // a full memo starts again empty
    EXPECT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo.find("5"), nullptr);
    ASSERT_NE(memo.find("full"), nullptr);
    EXPECT_EQ(*memo.find("full"), 2.0f);
}

}  // namespace
