#pragma once

#include "desktop/LyricsFonts.h"
#include "desktop/LyricsLayout.h"
#include "desktop/LyricsStyle.h"

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

// Draws the lyrics view with cairo and Pango: the lines of a layout frame in the lyrics
// fonts, the current one on a band with its sung part coloured, or a state line alone. The
// lines that are not current and the current ones are drawn apart, so that a view can keep the
// first while the others change.
class LyricsPainter {
public:
    LyricsPainter(PangoContext* context, LyricsFonts fonts) : context_(context), fonts_(std::move(fonts)) {}

    const LyricsFonts& fonts() const { return fonts_; }

    void paintBackground(cairo_t* cr, const LyricsStyle& style, float width, float height) const;
    // The current line's band: the view's width and a row's height, around a line as tall as
    // the document's tallest (unscaled).
    struct Band {
        float width;
        float height;
        float tallestLine;
    };
    struct Rectangle {
        double x, y, width, height;
    };
    // The lines of the frame that are not current.
    void paintOthers(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                     const LyricsLayout::Frame& frame) const;
    // How much of the word-timed current lines is drawn sung: their part sung at the position,
    // none of them, or all.
    enum class Sung { atPosition, nothing, everything };
    // The current lines on their bands, their sung part coloured: everything inside currentBounds.
    void paintCurrent(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                      const LyricsLayout::Frame& frame, double seconds, const Band& band,
                      Sung sung = Sung::atPosition) const;
    // Where the sung colour of the word-timed current lines shows at the position, a rectangle
    // a row: what paintCurrent draws sung is the same drawn wholly sung, seen through them.
    std::vector<Rectangle> sungClips(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame,
                                     double seconds) const;
    // Where paintCurrent draws, in whole pixels: around the bands of the current lines; none
    // when no line is current.
    std::optional<Rectangle> currentBounds(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame,
                                           const Band& band) const;
    // Where the sung part of each row of the current lines ends, in whole pixels of the row;
    // what changes the drawing of a word-timed line.
    std::vector<long> sungEdges(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame, double seconds) const;
    // How many pixels of the current lines' rows are sung, all rows together.
    double sungLength(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame, double seconds) const;

    // The text in the regular lyrics font, wrapped at the view's width, centred in the view; a
    // text taller than the view starts at its top, moved up by `scrolled` pixels.
    void paintState(cairo_t* cr, const LyricsStyle& style, const std::string& text, float width, float height,
                    float scrolled) const;
    // How far the text's state view can scroll: its height past the view's.
    float stateOverflow(const std::string& text, float width, float height) const;
    // The height of one row of a state text.
    float stateRowHeight() const;

private:
    struct LayoutRelease {
        void operator()(PangoLayout* layout) const { g_object_unref(layout); }
    };
    using Layout = std::unique_ptr<PangoLayout, LayoutRelease>;

    void paintLine(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                   const LyricsLayout::Placed& line, double seconds, Sung sung) const;
    // The row's text set in the lyrics fonts, kept while lines are drawn again and again.
    PangoLayout* rowLayout(const std::string& text, const LyricsLayout::Row& row) const;
    // Where the sung part of the row ends, in the row's pixels; none for a line without word
    // times (sung as a whole).
    std::optional<double> sungEdge(PangoLayout* layout, const LyricsWithWordTimes& lyrics, uint32_t index,
                                   const LyricsLayout::Row& row, double seconds) const;
    // Calls each(edge) with the sung edge of each row of the current word-timed lines, in
    // pixels of the view (negative for a row sung as a whole).
    template <typename Each>
    void forEachSungRow(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame, double seconds,
                        Each&& each) const;
    // The state text laid out in the view's width, and its size in pixels.
    Layout stateLayout(const std::string& text, float width, int& textWidth, int& textHeight) const;

    PangoContext* context_;  // not owned
    LyricsFonts fonts_;
    mutable std::unordered_map<std::string, Layout> layouts_;
};

}  // namespace quillo::desktop
