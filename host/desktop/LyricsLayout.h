#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

// Where the lyrics view puts each line at a playback position, in the view's pixels (one
// pixel is one unit of the lyrics fonts' measurement). Lines are measured with the layout
// queries of the document, so what is laid out here is what the drawing shows.
class LyricsLayout {
public:
    enum class Mode {
        full,     // a column of lines around the current one
        compact,  // the current line, and on a second row the next lines that fit the width
    };
    enum class Role { before, current, after };

    struct Placed {
        uint32_t index = 0;   // into the active line list
        Role role = Role::after;
        float x = 0.0f;       // left edge of the text
        float top = 0.0f;     // top of the text's line box
        float scale = 1.0f;   // drawn at this multiple of its measured size
        float width = 0.0f;   // the measured width, before scaling
    };
    struct Frame {
        std::vector<Placed> lines;
        std::optional<uint32_t> current;
    };

    static constexpr float margin = 16.0f;
    // A new current line moves into place over this time.
    static constexpr double moveSeconds = 0.35;

    // Measures the document's tallest line once: the lines and the fonts stay those of this
    // layout, which is made again when either changes.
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
    // How far the view's column has still to move up at the position, in rows: 1 when the
    // current line has just begun (one row below its place), 0 once it is in place.
    double rowsStillToGo(double seconds, std::optional<uint32_t> current) const;
    Placed placed(uint32_t index, Role role, float top, float width, float largest) const;

    const LyricsWithWordTimes& lyrics_;
    Mode mode_;
    float tallest_;
};

}  // namespace quillo::desktop
