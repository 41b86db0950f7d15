// The terminal lyrics view's frames and rows, without a terminal.
#include "view/LyricsView.h"

#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using quillo::cli::LyricsView;
using Lines = std::vector<std::string>;

std::shared_ptr<TRVLyrics> documentAt(const std::vector<std::pair<double, std::string>>& lines) {
    auto lyrics = TRVLyrics::lyrics();
    TRVLyricsTupleList tuples;
    for (const auto& [seconds, text] : lines) {
        tuples.push_back(TRVLyricsTuple::tupleWithTime(platform::ClockPoint::atSeconds(seconds), text));
    }
    lyrics->addTuplesAndResort(tuples);
    return lyrics;
}

// Measuring through the tuple itself keeps the expected widths in step with the font measurements
// the view relies on, instead of fixing numbers here. The time plays no part.
float widthOf(const std::string& text) {
    return TRVLyricsTuple::tupleWithTime(platform::ClockPoint::zero(), text)->size().width;
}

// The width limits only the lines after the current one, and a line is added as long as some room
// is left. At 1.5 seconds a strip of oneLine is used up exactly by "two" and its padding, so
// "three" stays out; one unit more leaves room and "three" is included although it does not fit
// whole. A width of 0 gives no next lines, yet the current one is still reported.
TEST(LrcLyricsView, FrameShowsTheLineBegunAndTheLinesThatFitAfterIt) {
    const auto lyrics = documentAt({{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}});
    const float oneLine = widthOf("two") + TRV_LYRICS_TUPLE_PADDING;  // exactly "two" and its gap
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
    const LyricsView view(lyrics);
    for (const auto& c : cases) {
        const LyricsView::Frame frame = view.frameAt(c.position, c.width);
        EXPECT_EQ(frame.current, c.current) << c.name;
        EXPECT_EQ(frame.next, c.next) << c.name;
    }
}

// With spaces off, a blank tuple at time zero is current before the first line, where the test
// above gets no current line. The blank line at 2 seconds is passed over both in the list and in
// time, so at 2.5 seconds "one" is still current.
TEST(LrcLyricsView, WithoutSpacesTheZeroTupleLeadsAndBlankLinesAreSkipped) {
    const auto lyrics = documentAt({{1, "one"}, {2, " "}, {3, "three"}});
    lyrics->setNeedsSpaces(false);
    const LyricsView view(lyrics);
    const LyricsView::Frame start = view.frameAt(0.5, 1e6f);
    EXPECT_EQ(start.current, " ");
    EXPECT_EQ(start.next, (Lines{"one", "three"}));
    EXPECT_EQ(view.frameAt(2.5, 1e6f).current, "one");
}

// Without a duration the last line's time is used, here 42.5. Once the duration is 240 the end is
// 239, whatever the last line says, and a document with no lines and no duration ends at 0.
TEST(LrcLyricsView, EndIsOneSecondBeforeTheSongsEndOrTheLastLine) {
    const auto lyrics = documentAt({{1, "one"}, {42.5, "last"}});
    EXPECT_DOUBLE_EQ(LyricsView(lyrics).end(), 42.5);
    lyrics->setDuration(240.0);
    EXPECT_DOUBLE_EQ(LyricsView(lyrics).end(), 239.0);
    EXPECT_DOUBLE_EQ(LyricsView(TRVLyrics::lyrics()).end(), 0.0);
}

// The cursor ends where it began: one ESC[1A goes back from the second row and the carriage return
// goes to its start. The next lines are joined by two spaces, and a row without text is cleared
// but gets no attributes.
TEST(LrcLyricsView, RendersTwoRowsInPlace) {
    EXPECT_EQ(LyricsView::render({"Hello", {"a", "b"}}, 40),
              "\r\x1b[2K\x1b[1;7mHello\x1b[0m\r\n\x1b[2K\x1b[2ma  b\x1b[0m\x1b[1A\r");
    EXPECT_EQ(LyricsView::render({std::nullopt, {}}, 40), "\r\x1b[2K\r\n\x1b[2K\x1b[1A\r");
}

// The highlighted text of the first row.
std::string shownCurrent(const std::string& line, unsigned short columns) {
    const std::string screen = LyricsView::render({line, {}}, columns);
    const std::string open = "\x1b[1;7m";
    const size_t start = screen.find(open) + open.size();
    // The search for the reset starts behind the opening code, so the result is just the text
    // between the two.
    return screen.substr(start, screen.find("\x1b[0m", start) - start);
}

// An ellipsis is added only when something is cut, and it costs one cell: "abcdefghij" in 5 keeps
// four letters, while "abcde" stays whole. The combining acute adds no cell, so "café" in its
// decomposed form fits in 4.
TEST(LrcLyricsView, RowsAreCutToTheColumnsAndCleanedOfControls) {
    const struct {
        const char* name;
        std::string line;
        unsigned short columns;
        std::string shown;
    } cases[] = {
        {"fits exactly", "abcde", 5, "abcde"},
        {"cut with an ellipsis", "abcdefghij", 5, "abcd\u2026"},
        {"ideographs take two cells", "\u6708\u4EAE\u4EE3\u8868\u6211", 6, "\u6708\u4EAE\u2026"},
        {"ideographs that fit", "\u6708\u4EAE\u4EE3", 6, "\u6708\u4EAE\u4EE3"},
        {"a combining mark takes none", "cafe\u0301", 4, "cafe\u0301"},
        {"escape sequences are defused", "a\x1b[2Jb\x07", 10, "a [2Jb "},
        {"carriage return and tab", "a\rb\tc", 10, "a b c"},
        {"C1 controls too", "a\u009bb", 10, "a b"},
        {"malformed bytes", "a\xff" "b", 10, "a\uFFFD" "b"},
        {"no columns", "abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shownCurrent(c.line, c.columns), c.shown) << c.name;
}

}  // namespace
