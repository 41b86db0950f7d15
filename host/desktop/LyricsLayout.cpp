#include "desktop/LyricsLayout.h"

#include "platform/font/FontDescription.h"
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

// The smallest scale that keeps the regular font readable: a share of its size, never below
// the pixels (and never above its own size).
float smallestScale(const TRVLyricsFonts& fonts) {
    const float pixels = platform::FontDescription::parse(fonts.font).size;
    return std::min(1.0f, std::max(LyricsLayout::readableShare, LyricsLayout::readablePixels / pixels));
}

}  // namespace

// highestLine is twice the tallest line: the two rows of the compact view.
LyricsLayout::LyricsLayout(const LyricsWithWordTimes& lyrics, Mode mode)
    : lyrics_(lyrics), mode_(mode), tallest_(lyrics.lyrics().highestLine() / 2.0f),
      fonts_(TRVLyricsFonts::current()), count_(static_cast<uint32_t>(lyrics.lyrics().tuples().size())),
      widths_(count_, -1.0f) {
    smallest_ = smallestScale(fonts_);
    rowStep_ = mode == Mode::full ? rowPitch() : tallest_ * TRV_LYRICS_TUPLE_SCALING;
}

float LyricsLayout::rowPitch() const {
    return std::max(tallest_, 1.0f) * rowSpacing * TRV_LYRICS_TUPLE_SCALING;
}

float LyricsLayout::compactHeight() const {
    return 2.0f * tallest_ * TRV_LYRICS_TUPLE_SCALING + 2.0f * margin;
}

LyricsLayout::Frame LyricsLayout::frameAt(double seconds, float width, float height) const {
    return mode_ == Mode::full ? fullFrame(seconds, width, height) : compactFrame(seconds, width);
}

float LyricsLayout::widthOf(uint32_t index) const {
    const auto tuple = lyrics_.lyrics().tupleAtIndex(index);
    if (!tuple) return 0.0f;
    if (index >= widths_.size()) return tuple->sizeIn(fonts_).width;
    if (widths_[index] < 0.0f) widths_[index] = tuple->sizeIn(fonts_).width;
    return widths_[index];
}

const LyricsLayout::Fit& LyricsLayout::fitOf(uint32_t index, float width) const {
    if (width != fitsWidth_) {
        fits_.clear();
        fitsWidth_ = width;
    }
    const auto known = fits_.find(index);
    if (known != fits_.end()) return known->second;
    const float room = std::max(width - 2.0f * margin, 1.0f);
    const float measured = widthOf(index);
    const auto tuple = lyrics_.lyrics().tupleAtIndex(index);
    Fit fit;
    if (!tuple || measured * smallest_ <= room) {
        // It fits, if need be made smaller down to the readable size.
        fit.rows.push_back({0, tuple ? static_cast<uint32_t>(tuple->line().size()) : 0u, measured});
        fit.scale = measured * TRV_LYRICS_TUPLE_SCALING > room ? room / measured : TRV_LYRICS_TUPLE_SCALING;
    } else {
        fit.rows = LineRows::of(tuple->line(), room / TRV_LYRICS_TUPLE_SCALING, fonts_);
        fit.scale = TRV_LYRICS_TUPLE_SCALING;
        if (mode_ == Mode::compact && fit.rows.size() > 2) {
            fit.rows = LineRows::of(tuple->line(), room / smallest_, fonts_);
            fit.scale = smallest_;
        }
    }
    return fits_.emplace(index, std::move(fit)).first->second;
}

LyricsLayout::Placed LyricsLayout::placed(uint32_t index, Role role, float top, float width, float largest) const {
    Placed line;
    line.index = index;
    line.role = role;
    line.top = top;
    const Fit& fit = fitOf(index, width);
    line.scale = std::min(largest, fit.scale);
    line.x = width;
    for (size_t n = 0; n < fit.rows.size(); ++n) {
        const LineRows::Row& row = fit.rows[n];
        const float x = (width - row.width * line.scale) / 2.0f;
        line.rows.push_back({row.begin, row.end, x, top + static_cast<float>(n) * rowStep_, row.width});
        line.x = std::min(line.x, x);
        line.width = std::max(line.width, row.width);
    }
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
    const double toGo = rowsStillToGo(seconds, frame.current);
    frame.settled = toGo == 0.0;
    // The column moves up by the rows of the line that was current before.
    const float before = frame.current && *frame.current > 0 ? static_cast<float>(rowCount(*frame.current - 1, width)) : 1.0f;
    const float top = focus + static_cast<float>(toGo) * before * pitch;
    if (frame.current) placeCurrent(frame, top, std::max(0.0f, std::floor((focus - margin) / pitch)), width);
    // Before the first line the column starts with line 0 on the row below the focus.
    float next = frame.current ? top + static_cast<float>(rowCount(*frame.current, width)) * pitch : top + pitch;
    for (uint32_t index = frame.current ? *frame.current + 1 : 0; index < count_; ++index) {
        const float rows = static_cast<float>(rowCount(index, width));
        if (next + rows * pitch > height) break;
        frame.lines.push_back(placed(index, Role::after, next, width, 1.0f));
        next += rows * pitch;
    }
    return frame;
}

void LyricsLayout::placeCurrent(Frame& frame, float top, float rowsAbove, float width) const {
    const uint32_t current = *frame.current;
    const float pitch = rowPitch();
    // The lines begun with the current one (an original above its translation) are current too.
    const uint32_t together = lyrics_.firstTogetherWith(current);
    // The rows above are filled from the lines before, a long pause among them or not.
    std::vector<Placed> above;
    float used = 0.0f;
    for (uint32_t index = current; index-- > 0;) {
        used += static_cast<float>(rowCount(index, width));
        if (used > rowsAbove) break;
        const float lineTop = top - used * pitch;
        above.push_back(index >= together ? placed(index, Role::current, lineTop, width, TRV_LYRICS_TUPLE_SCALING)
                                          : placed(index, Role::before, lineTop, width, 1.0f));
    }
    frame.lines.insert(frame.lines.end(), std::make_move_iterator(above.rbegin()), std::make_move_iterator(above.rend()));
    frame.lines.push_back(placed(current, Role::current, top, width, TRV_LYRICS_TUPLE_SCALING));
}

LyricsLayout::Frame LyricsLayout::compactFrame(double seconds, float width) const {
    Frame frame;
    frame.current = lyrics_.lineBegunAt(seconds);
    if (frame.current) {
        // Lines begun together take both rows: the first of them above, the current below; a
        // line that wraps takes both rows too. Rows past the second are not shown.
        const uint32_t together = lyrics_.firstTogetherWith(*frame.current);
        size_t rowsUsed = 0;
        for (const uint32_t index : together < *frame.current ? std::vector{together, *frame.current}
                                                               : std::vector{*frame.current}) {
            Placed current = placed(index, Role::current, margin + static_cast<float>(rowsUsed) * rowStep_, width,
                                    TRV_LYRICS_TUPLE_SCALING);
            current.rows.resize(std::min(current.rows.size(), together < *frame.current ? size_t{1} : size_t{2}));
            for (Row& row : current.rows) row.x = std::min(row.x, margin);  // the strip reads from its left edge
            current.x = std::min(current.x, margin);
            rowsUsed += current.rows.size();
            frame.lines.push_back(std::move(current));
        }
        if (rowsUsed > 1) return frame;
    }
    placeNext(frame, width);
    return frame;
}

void LyricsLayout::placeNext(Frame& frame, float width) const {
    // The next lines laid one after another along the second row, as many as the width query
    // counts; the last one counted may fit only in part and is left for the next turn, unless
    // it is the only one (then it is made smaller to fit, and past the readable size its first
    // row is shown).
    const uint32_t from = frame.current.value_or(UINT32_MAX);
    const float top = margin + rowStep_;
    const float room = width - 2.0f * margin;
    uint32_t count = lyrics_.lyrics().linesToFitWithinRectWidth(from, room);
    float x = margin;
    for (uint32_t n = 0, index = from + 1; n < count; ++n, ++index) {
        const bool whole = x + widthOf(index) <= width - margin;
        if (!whole && n > 0) break;
        Placed line = placed(index, Role::after, top, width, 1.0f);
        line.rows.resize(1);
        line.width = line.rows.front().width;
        if (whole) line.rows.front().x = x;
        line.x = line.rows.front().x;
        x += line.width * line.scale + TRV_LYRICS_TUPLE_PADDING;
        frame.lines.push_back(std::move(line));
    }
}

}  // namespace quillo::desktop
