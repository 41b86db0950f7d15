/*
 * Checks the timing queries, the measuring of lines and the writing of the offset into the text.
 * documentAt and documentOf add their lines through addTuplesAndResort, which builds both line
 * lists, and needsSpaces then decides which list most indexes count in; with it off, a zero line
 * at time 0 takes index 0 and shifts the song lines by one. The layout tests choose their fonts
 * through the user defaults and derive the expected sizes from the same fonts, so they hold no
 * fixed pixel numbers. The last tests write an offset into the text and read it back.
 */
#include "trv/TRVLyrics.h"

#include "platform/clock/ClockFormatter.h"
#include "platform/font/Font.h"
#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using platform::ClockPoint;

// A parsed-looking document: lines at the given seconds (sorted), the no-space list built.
std::shared_ptr<TRVLyrics> documentAt(const std::vector<double>& seconds, const std::string& text = "line") {
    auto lyrics = TRVLyrics::lyrics();
    TRVLyricsTupleList tuples;
    for (double s : seconds) tuples.push_back(TRVLyricsTuple::tupleWithTime(ClockPoint::atSeconds(s), text));
    lyrics->addTuplesAndResort(tuples);
    return lyrics;
}

// Line i gets the time i seconds, so sorting keeps the order the caller gave.
std::shared_ptr<TRVLyrics> documentOf(const std::vector<std::string>& lines) {
    auto lyrics = TRVLyrics::lyrics();
    TRVLyricsTupleList tuples;
    for (size_t i = 0; i < lines.size(); ++i) {
        tuples.push_back(TRVLyricsTuple::tupleWithTime(ClockPoint::atSeconds(static_cast<double>(i)), lines[i]));
    }
    lyrics->addTuplesAndResort(tuples);
    return lyrics;
}

const std::string latin = "Take me home, country roads";
// Seven ideographs and no Latin letter, so the text can be measured in the ideographic font alone.
const std::string ideographs = "\u6708\u4EAE\u4EE3\u8868\u6211\u7684\u5FC3";
const std::string mixed = "LRC \u5343\u5343\u6B4C\u8BCD 2008";

TEST(LyricsTiming, TupleAtIndexFollowsTheActiveList) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setTuples({TRVLyricsTuple::tupleWithTime(ClockPoint::atSeconds(3.0), "first")});
    lyrics->setNeedsSpaces(false);
    // setTuples does not build the no-space list, so with that list active even index 0 finds
    // nothing until prepareNoSpaceTuples() has run.
    EXPECT_FALSE(lyrics->tupleAtIndex(0)) << "no-space list not built yet";

    lyrics->prepareNoSpaceTuples();
    ASSERT_TRUE(lyrics->tupleAtIndex(0));
    // Building puts the zero line in front, which moves "first" from index 0 to index 1.
    EXPECT_EQ(lyrics->tupleAtIndex(0)->line(), " ");
    EXPECT_EQ(lyrics->tupleAtIndex(0)->time(), ClockPoint::zero());
    EXPECT_EQ(lyrics->tupleAtIndex(1)->line(), "first");
    EXPECT_FALSE(lyrics->tupleAtIndex(2));

    lyrics->setNeedsSpaces(true);
    EXPECT_EQ(lyrics->tupleAtIndex(0)->line(), "first");
    EXPECT_FALSE(lyrics->tupleAtIndex(1));
    EXPECT_FALSE(lyrics->tupleAtIndex(UINT32_MAX));
}

TEST(LyricsTiming, IntervalAfterLine) {
    const auto lyrics = documentAt({10.0, 12.5, 20.0});
    const struct {
        uint32_t index;
        double expected;
    } cases[] = {
        {0, 2.5}, {1, 7.5}, {2, -1.0}, {3, -1.0}, {UINT32_MAX, -1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(lyrics->timeInternalAfterTupleAtIndex(c.index), c.expected) << c.index;
    }
    EXPECT_DOUBLE_EQ(TRVLyrics::lyrics()->timeInternalAfterTupleAtIndex(0), -1.0);
}

// With the zero line first, index 0 measures the lead-in of 4 - 0 = 4 s and index 1 the gap of 6 -
// 4 = 2 s.
TEST(LyricsTiming, IntervalWithoutSpacesStartsAtTheClockZero) {
    const auto lyrics = documentAt({4.0, 6.0});
    lyrics->setNeedsSpaces(false);
    EXPECT_DOUBLE_EQ(lyrics->timeInternalAfterTupleAtIndex(0), 4.0);
    EXPECT_DOUBLE_EQ(lyrics->timeInternalAfterTupleAtIndex(1), 2.0);
    EXPECT_DOUBLE_EQ(lyrics->timeInternalAfterTupleAtIndex(2), -1.0);
}

// Only part of the song is searched, so a long pause near the end does not count. Ten lines give
// 6.6, rounded down to 6, so indexes 0 to 5 are looked at. In the case of index 5 the gap of 1.5 s
// there wins, and the 73 s after index 7 is ignored. Equal gaps keep the earlier index.
TEST(LyricsTiming, IndexBeforeLongestInterval) {
    const struct {
        const char* name;
        std::vector<double> seconds;
        bool needsSpaces;
        uint32_t expected;
    } cases[] = {
        {"one line", {5.0}, true, 0},
        {"two lines", {1.0, 9.0}, true, 0},
        {"three lines look at index 0 only", {1.0, 2.0, 30.0}, true, 0},
        {"ten lines, longest within bound", {0, 1, 2, 3, 4, 14, 15, 16, 17, 18}, true, 4},
        {"ten lines ignore a pause after 6", {0, 1, 2, 3, 4, 5, 6, 50, 51, 52}, true, 0},
        {"ten lines: index 5 is the last", {0, 1, 2, 3, 4, 5, 6.5, 7, 80, 81}, true, 5},
        {"ties give the earlier", {0, 1, 5, 6, 10, 11, 12, 13, 14, 15}, true, 1},
        {"all at one time", {3, 3, 3, 3, 3}, true, 0},
        {"no spaces: pause before first line", {20, 21, 22, 23}, false, 0},
        {"no spaces: later pause wins", {1, 2, 12, 13, 14}, false, 2},
    };
    for (const auto& c : cases) {
        const auto lyrics = documentAt(c.seconds);
        lyrics->setNeedsSpaces(c.needsSpaces);
        EXPECT_EQ(lyrics->indexBeforeLongestInterval(), c.expected) << c.name;
    }
    // An empty document also answers 0, so the result alone does not show that a line exists.
    EXPECT_EQ(TRVLyrics::lyrics()->indexBeforeLongestInterval(), 0u);
}

// Lines one second apart, a pause of 5 s after line 10 and one of 30 s after line `longAfter`:
// the long pause wins only while it lies below the bound, 66 % of the lines rounded down.
TEST(LyricsTiming, LongestIntervalBoundIsTwoThirdsOfTheLinesRoundedDown) {
    const struct {
        size_t lines;
        uint32_t longAfter;
        uint32_t expected;
    } cases[] = {
        {100, 65, 65},  // bound 66: the last index searched
        {100, 66, 10},  // the first index left out
        {99, 64, 64},   // 65.34: bound 65
        {99, 65, 10},
        {98, 63, 63},   // 64.68: bound 64
        {98, 64, 10},
        {50, 32, 32},   // 33 exactly
        {50, 33, 10},
        {200, 131, 131},
        {200, 132, 10},
    };
    for (const auto& c : cases) {
        std::vector<double> seconds;
        double now = 0.0;
        for (uint32_t index = 0; index < c.lines; ++index) {
            seconds.push_back(now);
            now += index == c.longAfter ? 30.0 : index == 10 ? 5.0 : 1.0;
        }
        const auto lyrics = documentAt(seconds);
        EXPECT_EQ(lyrics->indexBeforeLongestInterval(), c.expected) << c.lines << " lines, long pause after " << c.longAfter;
    }
}

TEST(LyricsTiming, LongestIntervalBoundComesFromAllLines) {
    // The search bound counts `tuples`; the intervals come from the no-space list.
    const TRVLyricsTupleList active = documentAt({0, 1, 2, 30, 31})->allTuples();
    // The active list has its longest gap, 28 s, after index 2. Three lines in the full list give
    // a bound of 1 and leave that gap out; five give 3 and take it in. Ten give 6, which is more
    // than the five active lines, so the indexes without a next line must not win.
    const struct {
        const char* name;
        size_t allLines;
        uint32_t expected;
    } cases[] = {
        {"two lines: no search", 2, 0},
        {"three lines: index 0 only", 3, 0},
        {"five lines: up to index 2", 5, 2},
        {"ten lines: bound past the active list", 10, 2},
    };
    for (const auto& c : cases) {
        auto lyrics = TRVLyrics::lyrics();
        // These lines all lie at time 0, so they can supply the count but no pause.
        lyrics->setTuples(documentAt(std::vector<double>(c.allLines, 0.0))->allTuples());
        // The list is stored as given, without a zero line in front, so index 2 is the line at 2
        // s.
        lyrics->setNoSpaceTuples(active);
        lyrics->setNeedsSpaces(false);
        EXPECT_EQ(lyrics->indexBeforeLongestInterval(), c.expected) << c.name;
    }
}

// The result is the line's time minus the position: 12 - 5 = 7 ahead of the line and 12 - 15 = -3
// once it has passed. A missing line gives -1, and so does a position one second past a line, so
// -1 alone does not tell the two apart.
TEST(LyricsTiming, IntervalSincePosition) {
    const auto lyrics = documentAt({12.0, 30.0});
    const struct {
        double position;
        uint32_t index;
        double expected;
    } cases[] = {
        {5.0, 0, 7.0},    {15.0, 0, -3.0},         {12.0, 0, 0.0}, {13.0, 0, -1.0},
        {0.0, 1, 30.0},   {-2.0, 0, 14.0},         {5.0, 2, -1.0}, {5.0, UINT32_MAX, -1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(lyrics->timeInternalSinceInterval(c.position, c.index), c.expected)
            << c.position << " before " << c.index;
    }
    lyrics->setNeedsSpaces(false);
    EXPECT_DOUBLE_EQ(lyrics->timeInternalSinceInterval(2.0, 0), -2.0) << "the zero tuple";
    EXPECT_DOUBLE_EQ(TRVLyrics::lyrics()->timeInternalSinceInterval(0.0, 0), -1.0);
}

// The total is the duration less one second: 240 gives 239, written 03:59.00. It is not held at
// zero, so an unset duration of 0 gives -1.
TEST(LyricsTiming, TotalTimeIsOneSecondBeforeTheEnd) {
    const platform::ClockFormatter formatter;
    const struct {
        double duration;
        double seconds;
        const char* text;
    } cases[] = {
        {240.0, 239.0, "03:59.00"},
        {0.0, -1.0, "-00:01.00"},
        {61.5, 60.5, "01:00.50"},
    };
    for (const auto& c : cases) {
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setDuration(c.duration);
        EXPECT_EQ(lyrics->totalTime(), ClockPoint::atSeconds(c.seconds)) << c.duration;
        EXPECT_EQ(formatter.format(lyrics->totalTime()), c.text) << c.duration;
    }
}

// Each test states the fonts it measures in and leaves the settings as it found them.
class LyricsLayout : public ::testing::Test {
protected:
    void SetUp() override { useFonts("DejaVu Sans 24", "WenQuanYi Micro Hei 24"); }
    // Runs even when an ASSERT has ended the test early, so a failing test does not pass its fonts
    // on to the next.
    void TearDown() override { platform::UserDefaults::standard().reset(); }

    // Each string holds the family and the size. Lines already created follow the change too, as
    // the settings are consulted when a line is measured.
    static void useFonts(const std::string& font, const std::string& ideographicFont) {
        platform::UserDefaults::standard().set("lyricsFont", font);
        platform::UserDefaults::standard().set("lyricsIdeoFont", ideographicFont);
    }
    static float widthOf(const std::string& text) { return tupleOf(text)->size().width; }
    static std::shared_ptr<TRVLyricsTuple> tupleOf(const std::string& text) {
        return TRVLyricsTuple::tupleWithTime(ClockPoint::zero(), text);
    }
};

// The same line object is measured under both settings, so a size remembered from the first call
// would fail. Going from 12 to 48 should make the width about four times as large; the tolerance
// leaves room for rounding in the font.
TEST_F(LyricsLayout, LargerRegularFontSetsTheSameLineWider) {
    const auto line = tupleOf(latin);
    useFonts("DejaVu Sans 12", "WenQuanYi Micro Hei 24");
    const quillo::TextSize small = line->size();
    useFonts("DejaVu Sans 48", "WenQuanYi Micro Hei 24");
    const quillo::TextSize large = line->size();
    // Keeps the division below from running on a zero width.
    ASSERT_GT(small.width, 0.0f);
    EXPECT_NEAR(large.width / small.width, 4.0f, 0.05f);
    EXPECT_GT(large.height, small.height);
}

TEST_F(LyricsLayout, IdeographsAreSetInTheIdeographicFont) {
    useFonts("DejaVu Sans 12", "WenQuanYi Micro Hei 40");
    const auto ideographicFont = platform::Font::named("WenQuanYi Micro Hei 40");
    ASSERT_TRUE(ideographicFont);
    // Having a font object does not show that it is the right one; the family name does. With
    // another face the comparisons below would say little about the ideographic setting.
    ASSERT_EQ(ideographicFont->family(), "WenQuanYi Micro Hei") << "the CJK font is not installed";
    const quillo::TextSize size = tupleOf(ideographs)->size();
    EXPECT_FLOAT_EQ(size.width, ideographicFont->width(ideographs));
    EXPECT_FLOAT_EQ(size.height, ideographicFont->lineHeight());

    useFonts("DejaVu Sans 48", "WenQuanYi Micro Hei 40");
    EXPECT_FLOAT_EQ(tupleOf(ideographs)->size().width, size.width) << "the regular font plays no part";
}

// Blank and empty lines must have a height too, so that they take up room in a layout.
TEST_F(LyricsLayout, ThicknessIsTheHeight) {
    useFonts("DejaVu Sans 18", "WenQuanYi Micro Hei 30");
    for (const std::string& text : {latin, ideographs, mixed, std::string(" "), std::string()}) {
        const auto line = tupleOf(text);
        EXPECT_FLOAT_EQ(line->thickness(), line->size().height) << text;
        EXPECT_GT(line->thickness(), 0.0f) << text;
    }
}

// With no lines the measures are zero, and both an ordinary start index and the all-bits one count
// nothing, however much room there is.
TEST_F(LyricsLayout, EmptyDocumentMeasuresNothing) {
    const auto lyrics = TRVLyrics::lyrics();
    EXPECT_FLOAT_EQ(lyrics->widestLine(), 0.0f);
    EXPECT_FLOAT_EQ(lyrics->highestLine(), 0.0f);
    EXPECT_FLOAT_EQ(lyrics->thickestLine(), 0.0f);
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(0, 1000.0f), 0u);
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(UINT32_MAX, 1000.0f), 0u);
    EXPECT_EQ(lyrics->linesToFitWithinRectHeight(UINT32_MAX, 1000.0f), 0u);
}

TEST_F(LyricsLayout, WidestLineMeasuresEveryLine) {
    const std::string widest = latin + " " + latin;
    // The widest line comes last, so a search that stops early would miss it.
    const auto lyrics = documentOf({"a", latin, ideographs, " ", widest});
    EXPECT_FLOAT_EQ(lyrics->widestLine(), widthOf(widest));
    lyrics->setNeedsSpaces(false);
    EXPECT_FLOAT_EQ(lyrics->widestLine(), widthOf(widest)) << "all lines, whatever the active list";
}

TEST_F(LyricsLayout, HighestLineIsTwiceTheGreatestHeight) {
    // The larger font appears once on the first line and once on the second, so taking the height
    // of just the first or last line would fail one of the cases.
    const struct {
        const char* name;
        const char* font;
        const char* ideographicFont;
        std::vector<std::string> lines;
        const char* tallest;  // the font whose line height, doubled, is the answer
    } cases[] = {
        {"Latin only", "DejaVu Sans 30", "WenQuanYi Micro Hei 12", {"a", latin, " "}, "DejaVu Sans 30"},
        {"Latin, then larger CJK", "DejaVu Sans 12", "WenQuanYi Micro Hei 40", {latin, ideographs}, "WenQuanYi Micro Hei 40"},
        {"Latin larger, then CJK", "DejaVu Sans 40", "WenQuanYi Micro Hei 12", {latin, ideographs}, "DejaVu Sans 40"},
        {"CJK only", "DejaVu Sans 40", "WenQuanYi Micro Hei 20", {ideographs, ideographs}, "WenQuanYi Micro Hei 20"},
    };
    for (const auto& c : cases) {
        useFonts(c.font, c.ideographicFont);
        const auto lyrics = documentOf(c.lines);
        // Worked out from the font itself, not from a line's size(), so an error in measuring
        // lines cannot hide in both sides of the comparison.
        const float expected = 2.0f * platform::Font::named(c.tallest)->lineHeight();
        EXPECT_FLOAT_EQ(lyrics->highestLine(), expected) << c.name;
        EXPECT_FLOAT_EQ(lyrics->thickestLine(), lyrics->highestLine()) << c.name;
    }
}

// Counting starts with the line after the given index, so four lines from index 0 give at most 3.
// A line counts if the lines before it have not yet used up the length: at 2w the first takes w
// plus the padding, some room is left, and the second counts though it runs over. At exactly one
// step nothing is left and the count stays at 1.
TEST_F(LyricsLayout, LinesToFitCountsTheLineThatCrossesTheEnd) {
    // Lines of one measured width w each; the lengths are chosen from w and the padding.
    const std::string text = "MMMM";
    const auto lyrics = documentOf({"first", text, text, text});
    const float w = widthOf(text);
    const float step = w + TRV_LYRICS_TUPLE_PADDING;
    // The 2w case needs this: were the padding as wide as the text, one step would already fill
    // 2w.
    ASSERT_GT(w, TRV_LYRICS_TUPLE_PADDING);
    const struct {
        const char* name;
        uint32_t index;
        float length;
        uint32_t expected;
    } cases[] = {
        {"2w: the second line still counts", 0, 2 * w, 2},
        {"exactly one step", 0, step, 1},
        {"a little more than one step", 0, step + 0.5f, 2},
        {"everything", 0, 100 * step, 3},
        {"from the second-to-last", 2, 100 * step, 1},
        {"from the last", 3, 100 * step, 0},
        {"beyond the list", 7, 100 * step, 0},
        {"zero length", 0, 0.0f, 0},
        {"negative length", 0, -5.0f, 0},
        {"tiny length", 0, 0.001f, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lyrics->linesToFitWithinRectWidth(c.index, c.length), c.expected) << c.name;
        EXPECT_EQ(lyrics->linesToFitWithinRectHeight(c.index, c.length), c.expected) << c.name;
    }
}

// UINT32_MAX stands for the position before the first line, since the line after it is index 0.
// That is the one start from which the first line itself is counted.
TEST_F(LyricsLayout, AllBitsIndexStartsAtTheFirstLine) {
    const std::string wide = latin + " " + latin;
    const auto lyrics = documentOf({wide, "a", "b", "c"});
    const float wideStep = widthOf(wide) + TRV_LYRICS_TUPLE_PADDING;
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(UINT32_MAX, wideStep), 1u) << "the wide first line fills it alone";
    // From index 0 the wide line is skipped, and the three short ones fit into the room it would
    // have taken.
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(0, wideStep), 3u);
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(UINT32_MAX, 1e9f), 4u);
    EXPECT_EQ(lyrics->linesToFitWithinRectHeight(UINT32_MAX, wideStep), 1u);

    lyrics->setNeedsSpaces(false);  // now the zero tuple comes first
    const float spaceStep = widthOf(" ") + TRV_LYRICS_TUPLE_PADDING;
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(UINT32_MAX, spaceStep), 1u);
    // The zero line and the four song lines make 5.
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(UINT32_MAX, 1e9f), 5u);
}

TEST(LyricsRectify, OffsetWrittenIntoTheText) {
    // The offset is written in whole milliseconds: 0.25 s becomes 250, and -0.0006 s is -0.6 ms,
    // rounded to -1. Without a tag a new one goes on a line of its own at the top. Where the tag
    // is never closed, the new value and a bracket go in after the colon and the old characters
    // stay as text. The largest value accepted here is 2 to the power 53 milliseconds, up to which
    // a double holds each whole number exactly.
    const struct {
        const char* name;
        std::optional<std::string> text;
        double offset;
        std::string expected;
    } cases[] = {
        {"no tag", "[00:01.00]a\n", 0.0, "[offset:0]\n[00:01.00]a\n"},
        {"no text", std::nullopt, 0.5, "[offset:500]\n"},
        {"tag replaced", "[ti:x]\n[offset:-100]\n[00:01.00]a", 0.25, "[ti:x]\n[offset:250]\n[00:01.00]a"},
        {"only the first tag", "[offset:1][00:01.00]a[offset:2]", -1.5, "[offset:-1500][00:01.00]a[offset:2]"},
        {"blank in the value", "[offset: 300]\n", 0.3, "[offset:300]\n"},
        {"rounded", "[offset:0]", 1.2344, "[offset:1234]"},
        {"negative rounded", "[offset:0]", -0.0006, "[offset:-1]"},
        {"empty value", "[offset:]x", 2.0, "[offset:2000]x"},
        {"other case is no tag", "[OFFSET:100]\n", 1.0, "[offset:1000]\n[OFFSET:100]\n"},
        {"tag never closed", "[00:01.00]a\n[offset:500\nend", 0.2, "[00:01.00]a\n[offset:200]500\nend"},
        {"tag never closed at end", "[00:01.00]a[offset:", -0.2, "[00:01.00]a[offset:-200]"},
        {"largest offset", "[offset:0]", -9007199254740.992, "[offset:-9007199254740992]"},
        // No tag can hold these as whole milliseconds ("%.0f" gave "inf"): the text stays.
        {"beyond any number", "[offset:7]", 1e306, "[offset:7]"},
        {"not a number", "[offset:7]", std::nan(""), "[offset:7]"},
        {"beyond the largest", "[offset:7]", 9007199254741.0, "[offset:7]"},
        {"beyond the largest, no tag", "[00:01.00]a", -1e20, "[00:01.00]a"},
    };
    for (const auto& c : cases) {
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setAbsoluteString(c.text);
        lyrics->setOffset(c.offset);
        lyrics->updateRectifiedLyrics();
        EXPECT_EQ(lyrics->absoluteString(), c.expected) << c.name;
    }
}

TEST(LyricsRectify, LinesOffsetAndStateStayAndTheTagReadsBack) {
    for (double offset : {0.0, 0.25, -1.5, 12.3456, -0.001, 9007199254740.0}) {
        auto lyrics = TRVLyrics::lyrics();
        // The text already has an offset tag, so this takes the path that replaces a tag.
        lyrics->setAbsoluteString("[ti:y]\n[ar:x]\n[al:z]\n[by:w]\n[offset:-100]\n[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n");
        ASSERT_TRUE(lyrics->parse());
        // Kept from before the rewrite. The later comparison is by pointer, so it would fail if
        // updating the text also parsed it anew and created new lines.
        const TRVLyricsTupleList lines = lyrics->allTuples();
        lyrics->setOffset(offset);
        lyrics->updateRectifiedLyrics();
        EXPECT_EQ(lyrics->allTuples(), lines) << offset;
        EXPECT_DOUBLE_EQ(lyrics->offset(), offset);
        EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_OKAY);
        // Rounding to milliseconds may move the value by up to half of one: 12.3456 reads back as
        // 12.346. At 9007199254740.0 neighbouring doubles are about 0.002 apart, so there the
        // tolerance accepts only the exact value.
        EXPECT_NEAR(lyrics->parseOffset(), offset, 0.0005) << *lyrics->absoluteString();
    }
}

}  // namespace
