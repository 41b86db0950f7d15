#include "desktop/LyricsLayout.h"
#include "view/LyricsWithWordTimes.h"
#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace quillo::desktop {
namespace {

using Role = LyricsLayout::Role;

// Short lines, a long Latin and a long CJK line, and the longest pause of the first two
// thirds after line 4 (12 s to 40 s).
const std::string song =
    "[00:01.00]Lanterns on the River\n"
    "[00:04.00]雨落在江边的石阶上\n"
    "[00:07.00]Every window holds a little light for me, every night, every winter, every year until the end\n"
    "[00:10.00]每一扇窗都为我留着一盏灯每一扇窗都为我留着一盏灯每一扇窗都为我留着一盏灯\n"
    "[00:12.00]Lanterns on the river, carry me home\n"
    "[00:40.00]河上的灯 带我回家\n"
    "[00:43.00]The ferry bell is ringing once again\n"
    "[00:46.00]渡船的钟声 又一次响起\n"
    "[00:49.00]Footsteps on the bridge\n"
    "[00:52.00]桥上的脚步\n"
    "[00:55.00]A song without an end\n"
    "[00:58.00]一首唱不完的歌\n";

std::shared_ptr<LyricsWithWordTimes> shown(const std::string& text) {
    std::string refused;
    auto lyrics = LyricsWithWordTimes::fromText(text, quillo::lyrics::LrcText::Origin::own, refused, LyricsWithWordTimes::Text::asDrawn);
    EXPECT_TRUE(lyrics) << refused;
    return lyrics;
}

double startOf(const LyricsWithWordTimes& lyrics, uint32_t index) {
    return lyrics.lyrics().tupleAtIndex(index)->time().seconds();
}

struct Size {
    float width;
    float height;
};
const Size sizes[] = {{480, 360}, {1000, 700}};

TEST(LyricsLayout, EveryLineShownFitsTheWidth) {
    const auto lyrics = shown(song);
    for (const auto mode : {LyricsLayout::Mode::full, LyricsLayout::Mode::compact}) {
        const LyricsLayout layout(*lyrics, mode);
        for (const Size size : sizes) {
            for (uint32_t index = 0; index < lyrics->lyrics().tuples().size(); ++index) {
                const double at = startOf(*lyrics, index) + 1.0;
                for (const auto& line : layout.frameAt(at, size.width, size.height).lines) {
                    EXPECT_GE(line.x, LyricsLayout::margin - 0.5f) << size.width << " line " << line.index;
                    EXPECT_LE(line.x + line.width * line.scale, size.width - LyricsLayout::margin + 0.5f)
                        << size.width << " line " << line.index;
                }
            }
        }
    }
}

TEST(LyricsLayout, TheFullViewIsAColumnAroundTheCurrentLineFillingTheHeight) {
    const auto lyrics = shown(song);
    const LyricsLayout layout(*lyrics, LyricsLayout::Mode::full);
    for (const Size size : sizes) {
        for (uint32_t current = 0; current < lyrics->lyrics().tuples().size(); ++current) {
            const auto frame = layout.frameAt(startOf(*lyrics, current) + 1.0, size.width, size.height);
            ASSERT_EQ(frame.current, current);
            float currentTop = -1;
            for (size_t n = 0; n < frame.lines.size(); ++n) {
                const auto& line = frame.lines[n];
                if (n > 0) {
                    EXPECT_EQ(line.index, frame.lines[n - 1].index + 1) << "rows follow the lines";
                }
                EXPECT_EQ(line.role, line.index < current ? Role::before : line.index == current ? Role::current : Role::after);
                EXPECT_GE(line.top, 0.0f);
                EXPECT_LE(line.top + layout.rowPitch(), size.height);
                if (line.role == Role::current) currentTop = line.top;
            }
            EXPECT_FLOAT_EQ(currentTop, std::round(size.height * 0.4f - layout.rowPitch() / 2.0f));
            // The rows below are filled while lines remain: one more would not fit.
            const auto& last = frame.lines.back();
            if (last.index + 1 < lyrics->lyrics().tuples().size()) {
                EXPECT_GT(last.top + 2 * layout.rowPitch(), size.height);
            }
        }
    }
}

// The rows above the current line hold the lines before it, after the longest pause too:
// the upper half is never left empty while there are lines to show in it.
TEST(LyricsLayout, TheRowsAboveHoldTheLinesBeforeAfterTheLongestPauseToo) {
    const auto lyrics = shown(song);
    ASSERT_EQ(lyrics->lyrics().indexBeforeLongestInterval(), 4u);
    const LyricsLayout layout(*lyrics, LyricsLayout::Mode::full);
    struct Case {
        uint32_t current;
        uint32_t firstShown;
    };
    const Case cases[] = {{2, 0}, {4, 0}, {5, 0}, {7, 0}};
    for (const Case& c : cases) {
        const auto frame = layout.frameAt(startOf(*lyrics, c.current) + 1.0, 1000, 1400);
        ASSERT_FALSE(frame.lines.empty());
        EXPECT_EQ(frame.lines.front().index, c.firstShown) << "current " << c.current;
    }
}

TEST(LyricsLayout, TheCompactStripHoldsTheNextLinesThatTheWidthQueryCounts) {
    const auto lyrics = shown(song);
    const LyricsLayout layout(*lyrics, LyricsLayout::Mode::compact);
    for (const float width : {480.0f, 1000.0f, 2400.0f}) {
        for (uint32_t current = 0; current + 1 < lyrics->lyrics().tuples().size(); ++current) {
            const auto frame = layout.frameAt(startOf(*lyrics, current) + 1.0, width, 0);
            ASSERT_FALSE(frame.lines.empty());
            EXPECT_EQ(frame.lines.front().role, Role::current);
            const uint32_t counted =
                lyrics->lyrics().linesToFitWithinRectWidth(current, width - 2 * LyricsLayout::margin);
            const size_t after = frame.lines.size() - 1;
            EXPECT_GE(after, 1u);
            EXPECT_LE(after, counted);
            // Only the last line counted may be left out: it fits only in part.
            EXPECT_GE(after + 1, counted) << width << " current " << current;
            for (size_t n = 1; n < frame.lines.size(); ++n) {
                EXPECT_EQ(frame.lines[n].index, current + n);
                EXPECT_GT(frame.lines[n].top, frame.lines[0].top);
                if (n > 1) {
                    EXPECT_GT(frame.lines[n].x, frame.lines[n - 1].x + frame.lines[n - 1].width);
                }
            }
        }
    }
}

TEST(LyricsLayout, ANewCurrentLineMovesUpIntoItsPlace) {
    const auto lyrics = shown(song);
    const LyricsLayout layout(*lyrics, LyricsLayout::Mode::full);
    const double start = startOf(*lyrics, 6);
    float previous = 1e9f;
    for (const double after : {0.0, 0.05, 0.1, 0.2, 0.3, LyricsLayout::moveSeconds, 1.0}) {
        const auto frame = layout.frameAt(start + after, 800, 600);
        const auto current = std::find_if(frame.lines.begin(), frame.lines.end(),
                                          [](const auto& line) { return line.role == Role::current; });
        ASSERT_NE(current, frame.lines.end());
        EXPECT_LE(current->top, previous) << after;
        previous = current->top;
    }
    const auto begun = layout.frameAt(start, 800, 600);
    const auto settled = layout.frameAt(start + 1.0, 800, 600);
    const auto top = [](const LyricsLayout::Frame& frame) {
        for (const auto& line : frame.lines) {
            if (line.role == Role::current) return line.top;
        }
        return -1.0f;
    };
    EXPECT_NEAR(top(begun) - top(settled), layout.rowPitch(), 0.01);
}

TEST(LyricsLayout, BeforeTheFirstLineNothingIsCurrentAndTheFirstLinesWait) {
    const auto lyrics = shown(song);
    for (const auto mode : {LyricsLayout::Mode::full, LyricsLayout::Mode::compact}) {
        const auto frame = LyricsLayout(*lyrics, mode).frameAt(0.2, 800, 600);
        EXPECT_FALSE(frame.current);
        ASSERT_FALSE(frame.lines.empty());
        EXPECT_EQ(frame.lines.front().index, 0u);
        EXPECT_EQ(frame.lines.front().role, Role::after);
    }
}

TEST(LyricsLayout, LinesThatBeginTogetherAreCurrentTogetherOneAboveTheOther) {
    const auto lyrics = shown("[ti:a]\n[ar:b]\n[al:c]\n[by:d]\n[00:01.00]one\n[00:02.00]河上的灯\n"
                              "[00:02.00]Lanterns on the river\n[00:03.00]three\n[00:04.00]four\n");
    for (const auto mode : {LyricsLayout::Mode::full, LyricsLayout::Mode::compact}) {
        const auto frame = LyricsLayout(*lyrics, mode).frameAt(2.5, 800, 600);
        std::vector<uint32_t> current;
        std::vector<float> tops;
        for (const auto& line : frame.lines) {
            if (line.role != Role::current) continue;
            current.push_back(line.index);
            tops.push_back(line.top);
        }
        EXPECT_EQ(current, (std::vector<uint32_t>{1, 2})) << static_cast<int>(mode);
        ASSERT_EQ(tops.size(), 2u);
        EXPECT_LT(tops[0], tops[1]) << "the original above its translation";
    }
}

}  // namespace
}  // namespace quillo::desktop
