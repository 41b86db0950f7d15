#pragma once

#include "desktop/LyricsFonts.h"
#include "desktop/LyricsLayout.h"
#include "desktop/LyricsStyle.h"

#include <cairo.h>
#include <pango/pango.h>

#include <optional>
#include <string>
#include <utility>

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

// Draws the lyrics view with cairo and Pango: the lines of a layout frame in the lyrics
// fonts, the current one on a band with its sung part coloured, or a state line alone.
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
    void paintFrame(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                    const LyricsLayout::Frame& frame, double seconds, const Band& band) const;
    // The text centred in the view, in the regular lyrics font.
    void paintState(cairo_t* cr, const LyricsStyle& style, const std::string& text, float width, float height) const;

    // The width Pango gives the line in the lyrics fonts, in pixels.
    float drawnWidth(const std::string& line) const;

private:
    void paintLine(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                   const LyricsLayout::Placed& line, double seconds) const;
    // Where the sung part of the current line ends, in the layout's pixels; none for a line
    // without word times (sung as a whole).
    std::optional<double> sungEdge(PangoLayout* layout, const LyricsWithWordTimes& lyrics, uint32_t index,
                                   double seconds) const;

    PangoContext* context_;  // not owned
    LyricsFonts fonts_;
};

}  // namespace quillo::desktop
