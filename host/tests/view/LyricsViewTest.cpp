// What the lyrics view shows at a moment.
#include "view/LyricsView.h"

#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using quillo::LyricsView;
using Lines = std::vector<std::string>;

// Builds the document from pairs of seconds and text without the parser, so these tests need no
// header and no tags. The lines go through the resorting call, because the searches in the view
// need them in time order.
std::shared_ptr<TRVLyrics> documentAt(const std::vector<std::pair<double, std::string>>& lines) {
    auto lyrics = TRVLyrics::lyrics();
    TRVLyricsTupleList tuples;
    for (const auto& [seconds, text] : lines) {
        tuples.push_back(TRVLyricsTuple::tupleWithTime(platform::ClockPoint::atSeconds(seconds), text));
    }
    lyrics->addTuplesAndResort(tuples);
    return lyrics;
}

// The document as the views show it.
LyricsView viewOf(std::shared_ptr<TRVLyrics> lyrics) {
    // Text::asWritten leaves plain lines as they are, so the expected strings can be compared with
    // the input directly.
    return LyricsView(std::make_shared<const quillo::LyricsWithWordTimes>(std::move(lyrics),
                                                                          quillo::LyricsWithWordTimes::Text::asWritten));
}

// Measures through a tuple, the kind of object the documents hold their lines in, so the expected
// widths follow the font in use instead of fixed numbers.
float widthOf(const std::string& text) {
    return TRVLyricsTuple::tupleWithTime(platform::ClockPoint::zero(), text)->size().width;
}

TEST(LyricsView, FrameShowsTheLineBegunAndTheLinesThatFitAfterIt) {
    const auto lyrics = documentAt({{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}});
    // The strip cases stand at 1.5, where "one" is current, so "two" is the first line to be
    // fitted. At exactly this width only "two" fits, and one unit more lets "three" begin and
    // counts it too.
    const float oneLine = widthOf("two") + TRV_LYRICS_TUPLE_PADDING;  // exactly "two" and its gap
    // Wide enough for all four lines, so the cases that use it depend on the position alone.
    const float wide = 1e6f;
    const struct {
        const char* name;
        double position;
        float width;
        std::optional<std::string> current;
        Lines next;
    } cases[] = {
        {"before the first line", 0.5, wide, std::nullopt, {"one", "two", "three", "four"}},
        {"a line begins at its time", 2.0, wide, "two", {"three", "four"}},
        {"just before it", 1.99, wide, "one", {"two", "three", "four"}},
        {"one line's strip", 1.5, oneLine, "one", {"two"}},
        {"a bit more shows part of the next", 1.5, oneLine + 1.0f, "one", {"two", "three"}},
        {"no room", 1.5, 0.0f, "one", {}},
        {"the last line", 9.0, wide, "four", {}},
    };
    const LyricsView view = viewOf(lyrics);
    for (const auto& c : cases) {
        // One view serves every case: a query takes only the position and the width, so the order
        // of the cases does not matter.
        const LyricsView::Frame frame = view.frameAt(c.position, c.width);
        EXPECT_EQ(frame.current, c.current) << c.name;
        EXPECT_EQ(frame.next, c.next) << c.name;
    }
}

TEST(LyricsView, FrameWithACountOfNextLines) {
    const LyricsView view = viewOf(documentAt({{1, "one"}, {2, "two"}, {3, "three"}}));
    EXPECT_EQ(view.frameWithNext(0.5, 2).next, (Lines{"one", "two"}));
    EXPECT_EQ(view.frameWithNext(1.5, 5).current, "one");
    // A count of 5 is an upper limit: only two lines are left after "one".
    EXPECT_EQ(view.frameWithNext(1.5, 5).next, (Lines{"two", "three"}));
    EXPECT_EQ(view.frameWithNext(9.0, 5).next, Lines{});
}

TEST(LyricsView, WithoutSpacesTheZeroTupleLeadsAndBlankLinesAreSkipped) {
    const auto lyrics = documentAt({{1, "one"}, {2, " "}, {3, "three"}});
    // This has to come before the queries, since they read the active line list, which now leaves
    // out the blank line at 2 and gains a blank one at the start.
    lyrics->setNeedsSpaces(false);
    const LyricsView view = viewOf(lyrics);
    const LyricsView::Frame start = view.frameAt(0.5, 1e6f);
    // At 0.5 the leading blank tuple has already begun, so there is a current line where the list
    // with spaces would give none.
    EXPECT_EQ(start.current, " ");
    EXPECT_EQ(start.next, (Lines{"one", "three"}));
    // The blank line at 2 is not in the active list, so "one" stays current until 3.
    EXPECT_EQ(view.frameAt(2.5, 1e6f).current, "one");
}

TEST(LyricsView, EndIsOneSecondBeforeTheSongsEndOrTheLastLineKeptForTheMeanPause) {
    // Three lines have two pauses between them: (12 - 2) / 2 = 5 seconds. The uneven pauses of 2
    // and 8 show that it is the mean which counts, not the last one.
    EXPECT_DOUBLE_EQ(viewOf(documentAt({{2, "one"}, {4, "two"}, {12, "last"}})).end(), 12.0 + 5.0);
    EXPECT_DOUBLE_EQ(viewOf(documentAt({{7, "alone"}})).end(), 7.0 + LyricsView::kLoneLinePause);
    const auto lyrics = documentAt({{1, "one"}, {42.5, "last"}});
    // With two lines the mean is the single pause, 42.5 - 1 = 41.5.
    EXPECT_DOUBLE_EQ(viewOf(lyrics).end(), 42.5 + 41.5);
    lyrics->setDuration(240.0);
    // Once a duration is set the line times no longer matter: 240 - 1 = 239, although the last
    // line begins at 42.5.
    EXPECT_DOUBLE_EQ(viewOf(lyrics).end(), 239.0);
    EXPECT_DOUBLE_EQ(viewOf(TRVLyrics::lyrics()).end(), 0.0);
}

// A header of six tags, so that five lines make the nine "[" the parser wants.
constexpr const char* kHeader = "[ti:Paper Boats]\n[ar:Sample]\n[al:Words]\n[by:test]\n[re:x]\n";
// The two word-timed lines differ in how they end: "boats " has an end tag at 1.80, before the
// next line, while "willows" has none and must run on to the line at 3.00.
constexpr const char* kWordTimed =
    "[00:00.00]line 0\n[00:01.00]<00:01.00>Paper <00:01.50>boats <00:01.80>\n[00:02.00]<00:02.00>and "
    "<00:02.50>willows\n[00:03.00]end\n";

// The offset tag is put between the header and the timed lines, and an empty string leaves it out.
// The parser's reason is printed when it refuses the text.
std::shared_ptr<const quillo::LyricsWithWordTimes> parsed(const std::string& offsetTag) {
    std::string refused;
    auto lyrics = quillo::LyricsWithWordTimes::fromText(kHeader + offsetTag + kWordTimed, quillo::lyrics::LrcText::Origin::own, refused,
                                                        quillo::LyricsWithWordTimes::Text::asWritten);
    EXPECT_TRUE(lyrics) << refused;
    return lyrics;
}

using Words = std::vector<quillo::WordTiming::Sung>;

// The offset is in milliseconds, and a positive one makes lines later: with 2000 the line tagged
// 1.00 begins at 3.0, and with -500 at 0.5. Line and words have to move by the same amount, or the
// highlight would drift from the line.
TEST(LyricsView, LineAtIsTheLineBegunAtThePositionWithItsWordsMovedByTheOffset) {
    const struct {
        const char* name;
        const char* offsetTag;
        double position;
        std::optional<std::string> text;
        Words words;
    } cases[] = {
        {"before the first line", "[offset:500]\n", 0.25, std::nullopt, {}},
        {"begun at its very time", "", 0.0, "line 0", {}},
        {"just before the next", "", 0.999, "line 0", {}},
        {"the next at its time", "", 1.0, "Paper boats ", {{"Paper ", 1.0, 1.5}, {"boats ", 1.5, 1.8}}},
        {"the last word ends at the next line", "", 2.7, "and willows", {{"and ", 2.0, 2.5}, {"willows", 2.5, 3.0}}},
        {"words later with the line", "[offset:2000]\n", 3.0, "Paper boats ",
         {{"Paper ", 3.0, 3.5}, {"boats ", 3.5, 3.8}}},
        {"earlier with it", "[offset:-500]\n", 0.5, "Paper boats ", {{"Paper ", 0.5, 1.0}, {"boats ", 1.0, 1.3}}},
    };
    for (const auto& c : cases) {
        const auto line = LyricsView(parsed(c.offsetTag)).lineAt(c.position);
        // Stops the test when only one side has a line, so that past the next check both optionals
        // can be read.
        ASSERT_EQ(line.has_value(), c.text.has_value()) << c.name;
        if (!line) continue;
        EXPECT_EQ(line->text, *c.text) << c.name;
        EXPECT_EQ(line->words, c.words) << c.name;
    }
}

TEST(LyricsView, LinesThatBeginTogetherAreSungTogether) {
    std::string refused;
    // Three pairs share a start: two plain lines, a blank with a plain one, and two word-timed
    // lines. The line at 4.00 gives the last words of the third pair their end.
    const auto lyrics = quillo::LyricsWithWordTimes::fromText(
        std::string(kHeader) + "[00:01.00]河上的灯\n[00:01.00]Lanterns on the river\n[00:02.00] \n[00:02.00]alone\n"
                               "[00:03.00]<00:03.00>纸<00:03.50>船\n[00:03.00]<00:03.00>Paper <00:03.50>boats\n[00:04.00]end\n",
        quillo::lyrics::LrcText::Origin::own, refused, quillo::LyricsWithWordTimes::Text::asWritten);
    ASSERT_TRUE(lyrics) << refused;
    const struct {
        double position;
        std::string text;
        Lines lines;
        Words words;
    } cases[] = {
        {1.0, "河上的灯 / Lanterns on the river", {"河上的灯", "Lanterns on the river"}, {}},
        {2.5, "alone", {"alone"}, {}},  // a blank line takes no part
        {3.2, "纸船 / Paper boats", {"纸船", "Paper boats"},
         {{"纸", 3.0, 3.5}, {"船", 3.5, 4.0}, {"Paper ", 3.0, 3.5}, {"boats", 3.5, 4.0}}},
    };
    // The words come line by line, not sorted by time: after "船" at 3.5 the list goes back to
    // "Paper " at 3.0. Both last words end at 4.0, the start of the line after the pair.
    const LyricsView view(lyrics);
    for (const auto& c : cases) {
        const auto line = view.lineAt(c.position);
        ASSERT_TRUE(line) << c.position;
        EXPECT_EQ(line->text, c.text) << c.position;
        EXPECT_EQ(line->lines, c.lines) << c.position;
        EXPECT_EQ(line->words, c.words) << c.position;
        // The frame has to join the lines just as lineAt does, since both describe the same
        // moment.
        const LyricsView::Frame frame = view.frameWithNext(c.position, 1);
        EXPECT_EQ(frame.current, c.text) << c.position;
    }
    // The pair at 1.0 has indexes 0 and 1, so the next line is the blank at index 2. Blank lines
    // are left out of a joined line, but not out of the next lines.
    EXPECT_EQ(view.frameWithNext(1.0, 1).next, Lines{" "}) << "the next lines start after the last of them";
}

TEST(LyricsView, TheSungPartOfAWordTimedLineMovesWithTheOffset) {
    // 1.7 s on the tags' clock: "Paper " sung, "boats " two thirds.
    for (const auto& [offsetTag, position] : {std::pair{"", 1.7}, {"[offset:2000]\n", 3.7}, {"[offset:-500]\n", 1.2}}) {
        // The position moves by the offset in each case, so the three cases reach the same point
        // of the song and share the expected values below.
        const auto lyrics = parsed(offsetTag);
        const auto index = lyrics->lineBegunAt(position);
        ASSERT_TRUE(index) << offsetTag;
        const auto sung = lyrics->sungAt(*index, position);
        ASSERT_TRUE(sung) << offsetTag;
        // Offsets count bytes of the text without tags: "Paper " ends at 6 and "boats " at 12.
        EXPECT_EQ(sung->done, 6u) << offsetTag;
        EXPECT_EQ(sung->next, 12u) << offsetTag;
        // "boats " runs from 1.5 to 1.8, so at 1.7 it is 0.2 / 0.3 sung. The times have no exact
        // binary form, hence the tolerance.
        EXPECT_NEAR(sung->fraction, 2.0 / 3.0, 1e-9) << offsetTag;
    }
}

TEST(LyricsView, TheDocumentHandedInKeepsItsTags) {
    auto document = TRVLyrics::lyrics();
    // Parsed here rather than through fromText, because the test needs its own pointer to the
    // document to look at it afterwards.
    document->setAbsoluteString(std::string(kHeader) + kWordTimed);
    ASSERT_TRUE(document->parse());
    const quillo::LyricsWithWordTimes shown(document, quillo::LyricsWithWordTimes::Text::asDrawn);
    // Had the constructor changed the shared tuple or the list in place, the tags would be gone
    // here too.
    EXPECT_EQ(document->tupleAtIndex(1)->line(), "<00:01.00>Paper <00:01.50>boats <00:01.80>");
    EXPECT_EQ(shown.lyrics().tupleAtIndex(1)->line(), "Paper boats ");
    // The words must be found through the replaced tuple of the shown copy, not through the one in
    // the document handed in.
    EXPECT_TRUE(shown.wordsAt(1));
    EXPECT_FALSE(shown.wordsAt(0));
}

}  // namespace
