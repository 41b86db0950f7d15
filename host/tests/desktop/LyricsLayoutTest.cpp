#include "desktop/LyricsLayout.h"
#include "platform/settings/UserDefaults.h"
#include "view/LyricsWithWordTimes.h"
#include "trv/HostStringServices.h"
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

// The placed line of the index in a frame, or none.
const LyricsLayout::Placed* lineIn(const LyricsLayout::Frame& frame, uint32_t index) {
    const auto found = std::find_if(frame.lines.begin(), frame.lines.end(), [&](const auto& line) { return line.index == index; });
    return found == frame.lines.end() ? nullptr : &*found;
}

// The rows a line takes in the width: the same in every role, so those it takes as the current line.
size_t rowsOf(const LyricsLayout& layout, const LyricsWithWordTimes& lyrics, uint32_t index, Size size) {
    const auto frame = layout.frameAt(startOf(lyrics, index) + 1.0, size.width, size.height);
    const auto* line = lineIn(frame, index);
    EXPECT_TRUE(line) << index;
    return line ? line->rows.size() : 0;
}

TEST(LyricsLayout, EveryLineShownFitsTheWidth) {
    const auto lyrics = shown(song);
    for (const auto mode : {LyricsLayout::Mode::full, LyricsLayout::Mode::compact}) {
        const LyricsLayout layout(*lyrics, mode);
        for (const Size size : sizes) {
            for (uint32_t index = 0; index < lyrics->lyrics().tuples().size(); ++index) {
                // The closest starts are 2 s apart (10 s and 12 s), so one second later the same
                // line is still current.
                const double at = startOf(*lyrics, index) + 1.0;
                for (const auto& line : layout.frameAt(at, size.width, size.height).lines) {
                    EXPECT_GE(line.x, LyricsLayout::margin - 0.5f) << size.width << " line " << line.index;
                    // The width is the unscaled one, so the right edge needs the scale: x 20,
                    // width 300 and scale 1.5 end at 470. Half a pixel is allowed for rounding on
                    // both sides.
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
                EXPECT_LE(line.rows.back().top + layout.rowPitch(), size.height);
                if (line.role == Role::current) currentTop = line.top;
            }
            EXPECT_FLOAT_EQ(currentTop, std::round(size.height * 0.4f - layout.rowPitch() / 2.0f));
            // The rows below are filled while lines remain: the next line's rows would not fit.
            const auto& last = frame.lines.back();
            if (last.index + 1 < lyrics->lyrics().tuples().size()) {
                const float below = last.rows.back().top + layout.rowPitch();
                EXPECT_GT(below + rowsOf(layout, *lyrics, last.index + 1, size) * layout.rowPitch(), size.height);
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
            // A current line that wraps takes both rows; else the next lines follow on the second.
            if (frame.lines.front().rows.size() == 2) {
                EXPECT_EQ(after, 0u) << width << " current " << current;
                continue;
            }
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
    // The times run from the line's start past the end of the move, and the top may never grow
    // from one to the next. The huge first value lets the first comparison pass.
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
    // At its start the line is still one row lower, where it stood as the next line, so the whole
    // move is one row pitch.
    EXPECT_NEAR(top(begun) - top(settled), layout.rowPitch(), 0.01);
}

TEST(LyricsLayout, BeforeTheFirstLineNothingIsCurrentAndTheFirstLinesWait) {
    const auto lyrics = shown(song);
    for (const auto mode : {LyricsLayout::Mode::full, LyricsLayout::Mode::compact}) {
        // The first line starts at 1 s, so at 0.2 s no line has begun.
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

std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The text of a placed line's rows, without the spaces.
std::string rowsText(const LyricsWithWordTimes& lyrics, const LyricsLayout::Placed& line) {
    const std::string text = lyrics.lyrics().tupleAtIndex(line.index)->line();
    std::string joined;
    for (const auto& row : line.rows) joined += text.substr(row.begin, row.end - row.begin);
    return withoutSpaces(joined);
}

// A line too wide for the view is made smaller only down to a readable size (three quarters of
// the font, never below 14 px); past that it wraps over rows at its own size.
TEST(LyricsLayout, ALineTooWideIsMadeSmallerOnlyToAReadableSizeAndPastThatWraps) {
    const std::string latin = "Every window holds a little light for me every night every winter every year";
    const std::string cjk = "每一扇窗都为我留着一盏灯每一扇窗都为我留着一盏灯";
    struct Case {
        std::string line;
        const char* font;
        LyricsLayout::Mode mode;
        float roomShare;  // the room as a share of the line's width at the current line's scale
        size_t rows;      // at least
        float scale;      // of the current line; 0: as small as fits the room in one row
    };
    const float large = TRV_LYRICS_TUPLE_SCALING;
    const Case cases[] = {
        {latin, "DejaVu Sans 24", LyricsLayout::Mode::full, 0.9f, 1, 0.0f},     // a little smaller
        {cjk, "DejaVu Sans 24", LyricsLayout::Mode::full, 0.8f, 1, 0.0f},
        {latin, "DejaVu Sans 24", LyricsLayout::Mode::full, 0.6f, 2, large},    // past three quarters: two rows
        {cjk, "DejaVu Sans 24", LyricsLayout::Mode::full, 0.3f, 4, large},
        {latin, "DejaVu Sans 24", LyricsLayout::Mode::full, 0.8f, 1, 0.0f},
        {latin, "DejaVu Sans 16", LyricsLayout::Mode::full, 0.8f, 2, large},    // 14 px is more than 3/4 of 16
        {latin, "DejaVu Sans 24", LyricsLayout::Mode::compact, 0.6f, 2, large},
        {latin, "DejaVu Sans 24", LyricsLayout::Mode::compact, 0.4f, 2, 0.75f},  // three rows: smaller, in two
    };
    auto& defaults = platform::UserDefaults::standard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 12) + " " + c.font + " " + std::to_string(c.roomShare));
        defaults.set("lyricsFont", c.font);
        const auto lyrics = shown("[00:01.00]" + c.line + "\n[00:09.00]next\n");
        const LyricsLayout layout(*lyrics, c.mode);
        const float measured = lyrics->lyrics().tupleAtIndex(0)->size().width;
        const float width = measured * large * c.roomShare + 2 * LyricsLayout::margin;
        const auto frame = layout.frameAt(2.0, width, 900);
        const auto* line = lineIn(frame, 0);
        ASSERT_TRUE(line);
        EXPECT_GE(line->rows.size(), c.rows);
        EXPECT_LE(line->rows.size(), c.rows == 1 ? 1u : c.rows + 1);
        EXPECT_NEAR(line->scale, c.scale > 0 ? c.scale : (width - 2 * LyricsLayout::margin) / measured, 1e-3);
        EXPECT_EQ(rowsText(*lyrics, *line), withoutSpaces(c.line)) << "every word once, in order";
        for (size_t n = 0; n < line->rows.size(); ++n) {
            const auto& row = line->rows[n];
            EXPECT_LE(row.width * line->scale, width - 2 * LyricsLayout::margin + 0.5f) << n;
            if (n > 0) {
                EXPECT_GT(row.top, line->rows[n - 1].top) << n;
            }
        }
    }
    defaults.remove("lyricsFont");
}

// Lines that wrap take their rows in the column: at a line change nothing jumps, the column
// moves up by the rows of the line that was current, and the lines after follow below the last row.
TEST(LyricsLayout, TheColumnMovesByTheRowsOfTheLineBeforeAndNothingJumps) {
    const auto lyrics = shown(song);
    const LyricsLayout layout(*lyrics, LyricsLayout::Mode::full);
    const Size size{480, 900};
    size_t wrapped = 0;
    for (uint32_t current = 0; current + 1 < lyrics->lyrics().tuples().size(); ++current) {
        const auto settled = layout.frameAt(startOf(*lyrics, current) + 1.0, size.width, size.height);
        const auto begun = layout.frameAt(startOf(*lyrics, current + 1), size.width, size.height);
        const auto* now = lineIn(settled, current);
        ASSERT_TRUE(now);
        wrapped += now->rows.size() > 1;
        for (const auto& line : begun.lines) {
            const auto* before = lineIn(settled, line.index);
            if (before) {
                EXPECT_NEAR(line.top, before->top, 0.01) << "line " << line.index << " as line " << current + 1 << " begins";
            }
        }
        const auto* next = lineIn(settled, current + 1);
        ASSERT_TRUE(next);
        EXPECT_NEAR(next->top, now->rows.back().top + layout.rowPitch(), 0.01);
    }
    EXPECT_GE(wrapped, 2u) << "the song's long lines wrap at this width";
}

}  // namespace
}  // namespace quillo::desktop
