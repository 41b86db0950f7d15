#pragma once

#include "desktop/LineRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

// Where the lyrics view puts each line at a playback position, in the view's pixels (one
// pixel is one unit of the lyrics fonts' measurement). Lines are measured with the layout
// queries of the document, so what is laid out here is what the drawing shows. A line too wide
// for the view is made smaller down to a readable size, and past that wraps over rows.
class LyricsLayout {
public:
    enum class Mode {
        full,     // a column of lines around the current one
        compact,  // the current line, and on a second row the next lines that fit the width
    };
    enum class Role { before, current, after };

    // A part of a line's text on one row of the view.
    struct Row {
        uint32_t begin = 0;   // byte range of the line's text
        uint32_t end = 0;
        float x = 0.0f;       // left edge of the text
        float top = 0.0f;     // top of the row's line box
        float width = 0.0f;   // the measured width, before scaling
    };
    struct Placed {
        uint32_t index = 0;   // into the active line list
        Role role = Role::after;
        float x = 0.0f;       // left edge of the leftmost row
        float top = 0.0f;     // top of the first row's line box
        float scale = 1.0f;   // drawn at this multiple of its measured size
        float width = 0.0f;   // the widest row's measured width, before scaling
        std::vector<Row> rows;
    };
    struct Frame {
        std::vector<Placed> lines;
        std::optional<uint32_t> current;
        bool settled = true;  // no line is moving into its place
    };

    static constexpr float margin = 16.0f;
    // A new current line moves into place over this time.
    static constexpr double moveSeconds = 0.35;
    // The smallest a line is made to fit: a share of the font's size, and never below a size
    // in pixels (smaller fonts are not made smaller at all).
    static constexpr float readableShare = 0.75f;
    static constexpr float readablePixels = 14.0f;

    // Measures the document's tallest line once: the lines and the fonts stay those of this
    // layout, which is made again when either changes. Each line's width and rows are measured
    // when first laid out, and kept.
    LyricsLayout(const LyricsWithWordTimes& lyrics, Mode mode);

    Frame frameAt(double seconds, float width, float height) const;

    // The height of the tallest line the document holds, unscaled.
    float tallestLine() const { return tallest_; }
    // The height of one row: the tallest line the document holds, with a gap.
    float rowPitch() const;
    // The view height that compact mode needs for its two rows.
    float compactHeight() const;

private:
    Frame fullFrame(double seconds, float width, float height) const;
    Frame compactFrame(double seconds, float width) const;
    // The current line (and those begun with it) and the lines before it that fill the rows above.
    void placeCurrent(Frame& frame, float top, float rowsAbove, float width) const;
    // The next lines along the compact strip's second row.
    void placeNext(Frame& frame, float width) const;
    // How far the view's column has still to move up at the position, in rows of the line
    // before: 1 when the current line has just begun (below its place), 0 once it is in place.
    double rowsStillToGo(double seconds, std::optional<uint32_t> current) const;
    Placed placed(uint32_t index, Role role, float top, float width, float largest) const;
    float widthOf(uint32_t index) const;
    // A line's rows in the view's width, and the largest scale they fit at. They are broken at
    // the current line's scale, so that a line takes as many rows whatever its role; in the
    // compact strip a line that would take more than its two rows is broken at the smallest.
    struct Fit {
        std::vector<LineRows::Row> rows;
        float scale = 1.0f;
    };
    const Fit& fitOf(uint32_t index, float width) const;
    uint32_t rowCount(uint32_t index, float width) const { return static_cast<uint32_t>(fitOf(index, width).rows.size()); }

    const LyricsWithWordTimes& lyrics_;
    Mode mode_;
    float tallest_;
    float smallest_;  // the smallest scale a line is drawn at
    float rowStep_;   // from one row of a wrapped line to the next
    TRVLyricsFonts fonts_;
    uint32_t count_;  // of the active line list
    mutable std::vector<float> widths_;  // by index; negative until measured
    mutable std::unordered_map<uint32_t, Fit> fits_;
    mutable float fitsWidth_ = 0.0f;  // the view width fits_ was made for
};

}  // namespace quillo::desktop
