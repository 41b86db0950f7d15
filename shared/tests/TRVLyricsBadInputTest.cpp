// Hostile and broken texts: each parse ends, in one of the states, with the lines it can read.
#include "trv/TRVLyrics.h"

#include "trv/TRVRetriever.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::string_literals;

// Reserving the full size first lets a million appends run without reallocating.
std::string repeated(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text.append(piece);
    return text;
}

// Nine tags without a time, then a line break. Each case that expects state 0 starts with it.
const std::string header = "[ti:x][ar:y][al:z][by:w][re:v][ve:u][la:t][au:s][length:r]\n";

// The tag run [00:00.01][00:00.02]... with `count` tags.
std::string tagRun(size_t count) {
    std::string text;
    char tag[32];
    for (size_t i = 1; i <= count; ++i) {
        // i counts hundredths of a second: 6150 gives [01:01.50] and 100000 gives [16:40.00]. The
        // times rise strictly, so each tag stands for a line of its own.
        std::snprintf(tag, sizeof tag, "[%02zu:%02zu.%02zu]", i / 6000, (i / 100) % 60, i % 100);
        text += tag;
    }
    return text;
}

// One text with what must follow from it: the result of parse(), the state afterwards and the
// number of lines in allTuples().
struct BadCase {
    const char* name;
    std::string text;
    bool parsed;
    int32_t state;
    size_t lines;
};

std::vector<BadCase> badCases() {
    // The s suffix on the first text matters: a plain literal would end at its first NUL and the
    // rest would go untested. Note that a true result does not promise lines, as bare brackets
    // parse to state 7 with none.
    return {
        {"nul bytes", header + "[00:01.00]a\0b\n[00:02.00]\0\n[0\0:1]c"s, true, 0, 2},
        {"invalid utf-8", header + "\xff\xfe[00:01.00]\xc3(\xed\xa0\x80\n[00:02.00]\xf8\x88\x80\x80\x80", true, 0, 2},
        {"a million [", repeated("[", 1000000), true, 7, 0},
        {"a million [0", repeated("[0", 1000000), false, 6, 0},
        {"a million [0 after a line", header + "[00:01.00]a" + repeated("[0", 1000000), true, 0, 1},
        {"a million ]", header + "[00:01.00]a" + repeated("]", 1000000), true, 0, 1},
        {"a million [] after a line", header + "[00:01.00]a\n" + repeated("[]", 1000000), true, 0, 1},
        {"tag run of 100000", header + tagRun(100000) + "La", true, 0, 100000},
        {"tag run of 100000 at the end", header + tagRun(100000), true, 0, 100000},
        {"tag run of 100000 broken at its end", header + tagRun(100000) + "[ar:x]La", false, 5, 0},
        {"many whole-second tags", header + repeated("[00:01]a\n", 200000), true, 0, 200000},
        {"a million ] to rewrite", header + "[00:01]a" + repeated("]", 1000000), true, 0, 1},
        {"nine-digit minutes", header + "[00:01.00]a\n[123456789:59.99]far\n[999999999:00.00]farther", true, 0, 3},
        // Beyond what the clock can write: no time tag, so as the first tag it decides the format.
        {"minutes beyond any number", header + "[00:01.00]a\n[0" + repeated("9", 400) + ":00.00]x", true, 0, 1},
        {"minutes beyond any number first", header + "[0" + repeated("9", 400) + ":00.00]x", false, 6, 0},
        {"a hundred thousand warnings",
         header + "[00:01.00]" + repeated(TRVRetriever::warnningStrings()[0], 100000), true, 0, 1},
        {"only brackets and line breaks", repeated("[\n]\r\n", 100000), true, 7, 0},
    };
}

TEST(LyricsBadInput, EachParseEndsInAState) {
    for (const BadCase& c : badCases()) {
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setAbsoluteString(c.text);
        EXPECT_EQ(lyrics->parse(), c.parsed) << c.name;
        EXPECT_EQ(lyrics->state(), c.state) << c.name;
        EXPECT_EQ(lyrics->allTuples().size(), c.lines) << c.name;
        // A NaN time would slip past the count and state checks above, so each line's time is
        // looked at separately.
        for (const auto& tuple : lyrics->allTuples()) EXPECT_FALSE(std::isnan(tuple->time().seconds())) << c.name;
    }
}

// A text after a run of time tags belongs to each tag in the run, so 100000 tags and one "La" make
// 100000 lines. The blanks before "La" and the line break after it must be gone.
TEST(LyricsBadInput, LongRunGivesEveryTimeTheText) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(header + tagRun(100000) + "  La\n");
    // These two checks stop the test on failure, since front() and back() below need a filled
    // list.
    ASSERT_TRUE(lyrics->parse());
    const auto lines = lyrics->allTuples();
    ASSERT_EQ(lines.size(), 100000u);
    EXPECT_EQ(lines.front()->line(), "La");
    EXPECT_EQ(lines.back()->line(), "La");
    // The first tag is 0.01 s and the last 1000.00 s, which leaves 999.99 s between them.
    EXPECT_NEAR(lines.back()->time().secondsSince(lines.front()->time()), 999.99, 1e-6);
}

TEST(LyricsBadInput, NineDigitMinutesAreRead) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(header + "[00:01.00]near\n[123456789:59.99]far");
    ASSERT_TRUE(lyrics->parse());
    // The far line comes second in time order. Its minutes make 7407407340 s, plus 59.99 s, and
    // must survive without integer overflow.
    EXPECT_DOUBLE_EQ(lyrics->allTuples().at(1)->time().seconds(), 123456789.0 * 60 + 59.99);
}

}  // namespace
