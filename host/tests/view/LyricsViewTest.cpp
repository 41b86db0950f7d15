// What the lyrics view shows at a moment.
#include "view/LyricsView.h"

#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using quillo::LyricsView;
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

// The document as the views show it.
LyricsView viewOf(std::shared_ptr<TRVLyrics> lyrics) {
    return LyricsView(std::make_shared<const quillo::LyricsWithWordTimes>(std::move(lyrics),
                                                                          quillo::LyricsWithWordTimes::Text::asWritten));
}

float widthOf(const std::string& text) {
    return TRVLyricsTuple::tupleWithTime(platform::ClockPoint::zero(), text)->size().width;
}

TEST(LyricsView, FrameShowsTheLineBegunAndTheLinesThatFitAfterIt) {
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
    const LyricsView view = viewOf(lyrics);
    for (const auto& c : cases) {
        const LyricsView::Frame frame = view.frameAt(c.position, c.width);
        EXPECT_EQ(frame.current, c.current) << c.name;
        EXPECT_EQ(frame.next, c.next) << c.name;
    }
}

TEST(LyricsView, FrameWithACountOfNextLines) {
    const LyricsView view = viewOf(documentAt({{1, "one"}, {2, "two"}, {3, "three"}}));
    EXPECT_EQ(view.frameWithNext(0.5, 2).next, (Lines{"one", "two"}));
    EXPECT_EQ(view.frameWithNext(1.5, 5).current, "one");
    EXPECT_EQ(view.frameWithNext(1.5, 5).next, (Lines{"two", "three"}));
    EXPECT_EQ(view.frameWithNext(9.0, 5).next, Lines{});
}

TEST(LyricsView, WithoutSpacesTheZeroTupleLeadsAndBlankLinesAreSkipped) {
    const auto lyrics = documentAt({{1, "one"}, {2, " "}, {3, "three"}});
    lyrics->setNeedsSpaces(false);
    const LyricsView view = viewOf(lyrics);
    const LyricsView::Frame start = view.frameAt(0.5, 1e6f);
    EXPECT_EQ(start.current, " ");
    EXPECT_EQ(start.next, (Lines{"one", "three"}));
    EXPECT_EQ(view.frameAt(2.5, 1e6f).current, "one");
}

TEST(LyricsView, EndIsOneSecondBeforeTheSongsEndOrTheLastLineKeptForTheMeanPause) {
    EXPECT_DOUBLE_EQ(viewOf(documentAt({{2, "one"}, {4, "two"}, {12, "last"}})).end(), 12.0 + 5.0);
    EXPECT_DOUBLE_EQ(viewOf(documentAt({{7, "alone"}})).end(), 7.0 + LyricsView::kLoneLinePause);
    const auto lyrics = documentAt({{1, "one"}, {42.5, "last"}});
    EXPECT_DOUBLE_EQ(viewOf(lyrics).end(), 42.5 + 41.5);
    lyrics->setDuration(240.0);
    EXPECT_DOUBLE_EQ(viewOf(lyrics).end(), 239.0);
    EXPECT_DOUBLE_EQ(viewOf(TRVLyrics::lyrics()).end(), 0.0);
}

}  // namespace
