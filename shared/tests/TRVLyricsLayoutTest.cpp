#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>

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

TEST(LyricsTiming, TupleAtIndexFollowsTheActiveList) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setTuples({TRVLyricsTuple::tupleWithTime(ClockPoint::atSeconds(3.0), "first")});
    lyrics->setNeedsSpaces(false);
    EXPECT_FALSE(lyrics->tupleAtIndex(0)) << "no-space list not built yet";

    lyrics->prepareNoSpaceTuples();
    ASSERT_TRUE(lyrics->tupleAtIndex(0));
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

TEST(LyricsTiming, IntervalWithoutSpacesStartsAtTheClockZero) {
    const auto lyrics = documentAt({4.0, 6.0});
    lyrics->setNeedsSpaces(false);
    EXPECT_DOUBLE_EQ(lyrics->timeInternalAfterTupleAtIndex(0), 4.0);
    EXPECT_DOUBLE_EQ(lyrics->timeInternalAfterTupleAtIndex(1), 2.0);
    EXPECT_DOUBLE_EQ(lyrics->timeInternalAfterTupleAtIndex(2), -1.0);
}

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
    EXPECT_EQ(TRVLyrics::lyrics()->indexBeforeLongestInterval(), 0u);
}

TEST(LyricsTiming, LongestIntervalBoundComesFromAllLines) {
    // The search bound counts `tuples`; the intervals come from the no-space list.
    const TRVLyricsTupleList active = documentAt({0, 1, 2, 30, 31})->allTuples();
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
        lyrics->setTuples(documentAt(std::vector<double>(c.allLines, 0.0))->allTuples());
        lyrics->setNoSpaceTuples(active);
        lyrics->setNeedsSpaces(false);
        EXPECT_EQ(lyrics->indexBeforeLongestInterval(), c.expected) << c.name;
    }
}

}  // namespace
