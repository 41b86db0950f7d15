// Which lines the layout queries measure. This program is a host of its own: it supplies the
// text-size services, counting each text it is asked for and measuring it as the host does.
#include "trv/TRVLyrics.h"

#include "platform/font/TextMeasure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Guards the list below, so texts can be noted from more than one thread without losing an entry.
std::mutex measuredMutex;
std::vector<std::string> measured;

void noteMeasured(std::string_view text) {
    std::lock_guard lock(measuredMutex);
    measured.emplace_back(text);
}

// Hands over the noted texts and leaves the list empty, so each expectation sees just what was
// measured since the last call.
std::vector<std::string> takeMeasured() {
    std::lock_guard lock(measuredMutex);
    return std::exchange(measured, {});
}

}  // namespace

namespace quillo {

// Notes the text before measuring it, so the list keeps the order of the requests; repeated texts
// are listed again, not merged.
TextSize textSize(std::string_view text, const std::string& font, const std::string& ideographicFont) {
    noteMeasured(text);
    const platform::TextExtent extent = platform::measureText(text, font, ideographicFont);
    return {extent.width, extent.height};
}

float textHeight(std::string_view text, const std::string& font, const std::string& ideographicFont) {
    noteMeasured(text);
    return platform::measureHeight(text, font, ideographicFont);
}

}  // namespace quillo

namespace {

using platform::ClockPoint;
using Lines = std::vector<std::string>;

std::shared_ptr<TRVLyrics> documentOf(const Lines& lines) {
    auto lyrics = TRVLyrics::lyrics();
    TRVLyricsTupleList tuples;
    for (size_t i = 0; i < lines.size(); ++i) {
        tuples.push_back(TRVLyricsTuple::tupleWithTime(ClockPoint::atSeconds(static_cast<double>(i)), lines[i]));
    }
    lyrics->addTuplesAndResort(tuples);
    // Throws away whatever building the document measured, so a test starts from an empty list.
    takeMeasured();
    return lyrics;
}

const std::string cjk = "\u6708\u4EAE\u4EE3\u8868";

TEST(LyricsMeasuring, HighestAndThickestStopOnceBothKindsAreSeen) {
    // The second list of a case is the exact run of texts expected, in order. With "a", "b", "c",
    // the CJK line and "e", the fourth line brings the second kind, so "e" is not measured.
    const struct {
        const char* name;
        Lines lines;
        Lines measured;
    } cases[] = {
        {"Latin, CJK: no third line", {"one", cjk, "three", "four"}, {"one", cjk}},
        {"Latin only: all", {"one", "two", "three"}, {"one", "two", "three"}},
        {"CJK only: all", {cjk, cjk + "x"}, {cjk, cjk + "x"}},
        {"CJK after three Latin", {"a", "b", "c", cjk, "e"}, {"a", "b", "c", cjk}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        const auto lyrics = documentOf(c.lines);
        lyrics->highestLine();
        EXPECT_EQ(takeMeasured(), c.measured) << "highestLine, " << c.name;
        // The same list is expected again, so nothing measured for highestLine may be reused here.
        lyrics->thickestLine();
        EXPECT_EQ(takeMeasured(), c.measured) << "thickestLine, " << c.name;
    }
}

TEST(LyricsMeasuring, WidestLineMeasuresAllLinesEachCall) {
    const Lines lines = {"one", cjk, " ", "four"};
    const auto lyrics = documentOf(lines);
    // Even with spaces not needed, the " " line is expected among the measured ones.
    lyrics->setNeedsSpaces(false);
    lyrics->widestLine();
    EXPECT_EQ(takeMeasured(), lines);
    lyrics->widestLine();
    EXPECT_EQ(takeMeasured(), lines) << "nothing is cached";
}

TEST(LyricsMeasuring, LinesToFitMeasuresOnlyTheLinesItCounts) {
    const auto lyrics = documentOf({"zero", "one", "two", "three", "four"});
    // Asked for one line out of five, it measures "two", the middle one, and no neighbour.
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(1, 1.0f), 1u);
    EXPECT_EQ(takeMeasured(), Lines{"two"});
    // A count far beyond the document is held to its five lines.
    EXPECT_EQ(lyrics->linesToFitWithinRectHeight(UINT32_MAX, 1e6f), 5u);
    EXPECT_EQ(takeMeasured(), (Lines{"zero", "one", "two", "three", "four"}));
    // A count of zero returns before any text is measured.
    EXPECT_EQ(lyrics->linesToFitWithinRectWidth(0, 0.0f), 0u);
    EXPECT_TRUE(takeMeasured().empty());
}

}  // namespace
