#include "desktop/LyricsPainter.h"

#include "view/LyricsWithWordTimes.h"
#include "trv/TRVLyrics.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

namespace quillo::desktop {
namespace {

struct LayoutRelease {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutRelease>;

void setColour(cairo_t* cr, LyricsStyle::Colour colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// The x of the byte index in the layout, in pixels.
double xOf(PangoLayout* layout, size_t index) {
    PangoRectangle position;
    pango_layout_index_to_pos(layout, static_cast<int>(index), &position);
    return static_cast<double>(position.x) / PANGO_SCALE;
}

void roundedBand(cairo_t* cr, double x, double y, double width, double height) {
    const double radius = std::min(height / 4.0, 12.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

void LyricsPainter::paintBackground(cairo_t* cr, const LyricsStyle& style, float width, float height) const {
    setColour(cr, style.background);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
}

void LyricsPainter::paintFrame(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                               const LyricsLayout::Frame& frame, double seconds, const Band& band) const {
    for (const auto& line : frame.lines) {
        const auto tuple = lyrics.lyrics().tupleAtIndex(line.index);
        // A pause (a blank line) has no band: nothing is sung.
        if (line.role != LyricsLayout::Role::current || !tuple || tuple->isBlank()) continue;
        setColour(cr, style.band);
        const double lineHeight = band.tallestLine * line.scale;
        const double inset = LyricsLayout::margin / 2.0;
        roundedBand(cr, inset, line.top - (band.height - lineHeight) / 2.0, band.width - 2.0 * inset, band.height);
    }
    for (const auto& line : frame.lines) paintLine(cr, style, lyrics, line, seconds);
}

void LyricsPainter::paintLine(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                              const LyricsLayout::Placed& line, double seconds) const {
    const auto tuple = lyrics.lyrics().tupleAtIndex(line.index);
    if (!tuple) return;
    const Layout layout(fonts_.layout(context_, tuple->line()));
    cairo_save(cr);
    cairo_translate(cr, line.x, line.top);
    cairo_scale(cr, line.scale, line.scale);
    if (line.role != LyricsLayout::Role::current) {
        setColour(cr, style.other);
        pango_cairo_show_layout(cr, layout.get());
        cairo_restore(cr);
        return;
    }
    const auto edge = sungEdge(layout.get(), lyrics, line.index, seconds);
    setColour(cr, edge ? style.current : style.sung);
    pango_cairo_show_layout(cr, layout.get());
    if (edge && *edge > 0.0) {
        int width = 0;
        int height = 0;
        pango_layout_get_pixel_size(layout.get(), &width, &height);
        cairo_rectangle(cr, -1.0, -1.0, *edge + 1.0, height + 2.0);
        cairo_clip(cr);
        setColour(cr, style.sung);
        pango_cairo_show_layout(cr, layout.get());
    }
    cairo_restore(cr);
}

std::optional<double> LyricsPainter::sungEdge(PangoLayout* layout, const LyricsWithWordTimes& lyrics, uint32_t index,
                                              double seconds) const {
    const auto progress = lyrics.sungAt(index, seconds);
    if (!progress) return std::nullopt;
    if (progress->next == 0) return 0.0;
    const double from = xOf(layout, progress->done);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double to = progress->next >= lyrics.wordsAt(index)->text.size()
                          ? static_cast<double>(logical.width) / PANGO_SCALE
                          : xOf(layout, progress->next);
    return from + (to - from) * progress->fraction;
}

void LyricsPainter::paintState(cairo_t* cr, const LyricsStyle& style, const std::string& text, float width,
                               float height) const {
    const Layout layout(fonts_.layout(context_, text));
    int textWidth = 0;
    int textHeight = 0;
    pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
    const double room = std::max(width - 2.0f * LyricsLayout::margin, 1.0f);
    const double scale = textWidth > room ? room / textWidth : 1.0;
    cairo_save(cr);
    cairo_translate(cr, (width - textWidth * scale) / 2.0, (height - textHeight * scale) / 2.0);
    cairo_scale(cr, scale, scale);
    setColour(cr, style.state);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

float LyricsPainter::drawnWidth(const std::string& line) const {
    const Layout layout(fonts_.layout(context_, line));
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return static_cast<float>(logical.width) / PANGO_SCALE;
}

}  // namespace quillo::desktop
