#include "desktop/LyricsLayout.h"

#include "view/LyricsWithWordTimes.h"
#include "trv/TRVLyrics.h"

#include <algorithm>
#include <cmath>

namespace quillo::desktop {
namespace {

// The share of the view's height above the current line in the full view.
constexpr float focusShare = 0.4f;
// Row height over the tallest line's height.
constexpr float rowSpacing = 1.35f;

double eased(double t) { return 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t); }

}  // namespace

// highestLine is twice the tallest line: the two rows of the compact view.
LyricsLayout::LyricsLayout(const LyricsWithWordTimes& lyrics, Mode mode)
    : lyrics_(lyrics), mode_(mode), tallest_(lyrics.lyrics().highestLine() / 2.0f) {}

float LyricsLayout::rowPitch() const {
    return std::max(tallest_, 1.0f) * rowSpacing * TRV_LYRICS_TUPLE_SCALING;
}

float LyricsLayout::compactHeight() const {
    return 2.0f * tallest_ * TRV_LYRICS_TUPLE_SCALING + 2.0f * margin;
}

LyricsLayout::Frame LyricsLayout::frameAt(double seconds, float width, float height) const {
    return mode_ == Mode::full ? fullFrame(seconds, width, height) : compactFrame(seconds, width);
}

LyricsLayout::Placed LyricsLayout::placed(uint32_t index, Role role, float top, float width, float largest) const {
    Placed line;
    line.index = index;
    line.role = role;
    line.top = top;
    if (const auto tuple = lyrics_.lyrics().tupleAtIndex(index)) line.width = tuple->size().width;
    const float room = std::max(width - 2.0f * margin, 1.0f);
    line.scale = line.width * largest > room ? room / line.width : largest;
    line.x = (width - line.width * line.scale) / 2.0f;
    return line;
}

double LyricsLayout::rowsStillToGo(double seconds, std::optional<uint32_t> current) const {
    if (!current) return 0.0;
    const double since = -lyrics_.lyrics().timeInternalSinceInterval(seconds, *current);
    if (since < 0.0 || since >= moveSeconds) return 0.0;
    return 1.0 - eased(since / moveSeconds);
}

LyricsLayout::Frame LyricsLayout::fullFrame(double seconds, float width, float height) const {
    Frame frame;
    frame.current = lyrics_.lineBegunAt(seconds);
    const float pitch = rowPitch();
    const float focus = std::round(height * focusShare - pitch / 2.0f);
    const float shift = static_cast<float>(rowsStillToGo(seconds, frame.current)) * pitch;
    const uint32_t count = static_cast<uint32_t>(lyrics_.lyrics().tuples().size());
    // Before the first line the column starts with line 0 on the row below the focus.
    const uint32_t first = frame.current ? *frame.current + 1 : 0;
    if (frame.current) {
        const auto rowsAbove = static_cast<uint32_t>(std::max(0.0f, std::floor((focus - margin) / pitch)));
        // The lines begun with the current one (an original above its translation) are current too.
        const uint32_t together = lyrics_.firstTogetherWith(*frame.current);
        // The rows above are filled from the lines before, a long pause among them or not.
        const uint32_t firstBefore = *frame.current > rowsAbove ? *frame.current - rowsAbove : 0;
        for (uint32_t index = firstBefore; index < *frame.current; ++index) {
            const float top = focus + shift - static_cast<float>(*frame.current - index) * pitch;
            frame.lines.push_back(index >= together ? placed(index, Role::current, top, width, TRV_LYRICS_TUPLE_SCALING)
                                                    : placed(index, Role::before, top, width, 1.0f));
        }
        frame.lines.push_back(placed(*frame.current, Role::current, focus + shift, width, TRV_LYRICS_TUPLE_SCALING));
    }
    for (uint32_t index = first; index < count; ++index) {
        const float top = focus + shift + static_cast<float>(index - first + 1) * pitch;
        if (top + pitch > height) break;
        frame.lines.push_back(placed(index, Role::after, top, width, 1.0f));
    }
    return frame;
}

LyricsLayout::Frame LyricsLayout::compactFrame(double seconds, float width) const {
    Frame frame;
    frame.current = lyrics_.lineBegunAt(seconds);
    const float row = tallest_ * TRV_LYRICS_TUPLE_SCALING;
    if (frame.current) {
        // Lines begun together take both rows: the first of them above, the current below.
        const uint32_t together = lyrics_.firstTogetherWith(*frame.current);
        for (const uint32_t index : together < *frame.current ? std::vector{together, *frame.current}
                                                               : std::vector{*frame.current}) {
            const float top = index == *frame.current && together < index ? margin + row : margin;
            Placed current = placed(index, Role::current, top, width, TRV_LYRICS_TUPLE_SCALING);
            current.x = std::min(current.x, margin);  // the strip reads from its left edge
            frame.lines.push_back(current);
        }
        if (together < *frame.current) return frame;
    }
    // The next lines laid one after another along the second row, as many as the width query
    // counts; the last one counted may fit only in part and is left for the next turn, unless
    // it is the only one (then it is made smaller to fit).
    const uint32_t from = frame.current.value_or(UINT32_MAX);
    const float room = width - 2.0f * margin;
    uint32_t count = lyrics_.lyrics().linesToFitWithinRectWidth(from, room);
    float x = margin;
    for (uint32_t n = 0, index = from + 1; n < count; ++n, ++index) {
        Placed line = placed(index, Role::after, margin + row, width, 1.0f);
        const bool whole = x + line.width <= width - margin;
        if (!whole && n > 0) break;
        line.x = whole ? x : line.x;
        x += line.width * line.scale + TRV_LYRICS_TUPLE_PADDING;
        frame.lines.push_back(line);
    }
    return frame;
}

}  // namespace quillo::desktop
