/*
 * Draws the rows of a layout frame with cairo, taking each row's text as a Pango layout from
 * rowLayout. Rows of the current lines are drawn once in their base colour and, where something is
 * sung, a second time through a clip that ends at the sung edge. paintLine, sungClips, sungEdges
 * and sungLength all take that edge from sungEdge, so what is painted and what is reported agree.
 * Layouts are measured unscaled, and an edge becomes view pixels only when multiplied by the
 * line's scale. The layout cache is shared by these calls, so a pointer from rowLayout holds only
 * until the next rowLayout call.
 */
#include "desktop/LyricsPainter.h"

#include "view/LyricsWithWordTimes.h"
#include "trv/TRVLyrics.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace quillo::desktop {
namespace {

// Layouts kept at most: a frame's rows many times over; past that the cache starts again.
constexpr size_t keptLayouts = 512;
// Past a row's width, where a row drawn wholly sung has its sung colour reach: past any ink.
constexpr double everyPixel = 1000.0;

void setColour(cairo_t* cr, LyricsStyle::Colour colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// The x of the byte index in the layout, in pixels.
double xOf(PangoLayout* layout, size_t index) {
    // Pango answers in units of 1/PANGO_SCALE of a pixel, 1024 to one, so 51200 units come back as
    // 50.0 pixels.
    PangoRectangle position;
    pango_layout_index_to_pos(layout, static_cast<int>(index), &position);
    return static_cast<double>(position.x) / PANGO_SCALE;
}

// The extents keep the fraction of a pixel that pango_layout_get_pixel_size rounds away, so the
// sung edge can move smoothly up to the row's end.
double logicalWidth(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

void roundedBand(cairo_t* cr, const LyricsPainter::Rectangle& band) {
    // A quarter of the height up to 12 pixels: a band 40 high gets corners of 10, one 80 high gets
    // 12.
    const double radius = std::min(band.height / 4.0, 12.0);
    const double x = band.x;
    const double y = band.y;
    // Starts without a current point; otherwise cairo would draw a line from the last point to the
    // first arc. The straight sides come from cairo joining each arc to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + band.width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + band.width - radius, y + band.height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + band.height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The band behind a current line, over all its rows; none for a pause (a blank line: nothing is sung).
std::optional<LyricsPainter::Rectangle> bandOf(const LyricsWithWordTimes& lyrics, const LyricsLayout::Placed& line,
                                               const LyricsPainter::Band& band) {
    const auto tuple = lyrics.lyrics().tupleAtIndex(line.index);
    if (line.role != LyricsLayout::Role::current || !tuple || tuple->isBlank() || line.rows.empty()) return std::nullopt;
    const double lineHeight = band.tallestLine * line.scale;
    const double inset = LyricsLayout::margin / 2.0;
    // Centres the first row in a band's height. With rows at 100 and 140, a scaled line height of
    // 30 and a band height of 50, the top is 90 and the height 40 + 50 = 90, so 10 pixels stay
    // free above the first row and below the last.
    const double top = line.rows.front().top - (band.height - lineHeight) / 2.0;
    return LyricsPainter::Rectangle{inset, top, band.width - 2.0 * inset,
                                    line.rows.back().top - line.rows.front().top + band.height};
}

}  // namespace

void LyricsPainter::paintBackground(cairo_t* cr, const LyricsStyle& style, float width, float height) const {
    setColour(cr, style.background);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
}

void LyricsPainter::paintOthers(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                                const LyricsLayout::Frame& frame) const {
    for (const auto& line : frame.lines) {
        // The position and Sung values have no effect here, since paintLine asks for a sung edge
        // only on current lines.
        if (line.role != LyricsLayout::Role::current) paintLine(cr, style, lyrics, line, 0.0, Sung::atPosition);
    }
}

void LyricsPainter::paintCurrent(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                                 const LyricsLayout::Frame& frame, double seconds, const Band& band, Sung sung) const {
    const auto bounds = currentBounds(lyrics, frame, band);
    // Without a band nothing is touched, not even the background.
    if (!bounds) return;
    // Drawn whole inside the bounds, as a frame drawn at once is: the lines a band reaches into
    // (the compact strip's next row) lie over it.
    setColour(cr, style.background);
    cairo_rectangle(cr, bounds->x, bounds->y, bounds->width, bounds->height);
    cairo_fill(cr);
    // All bands go down before any text, so the band of one current line cannot cover the words of
    // another.
    for (const auto& line : frame.lines) {
        const auto behind = bandOf(lyrics, line, band);
        if (!behind) continue;
        setColour(cr, style.band);
        roundedBand(cr, *behind);
    }
    // A row counts as inside when it overlaps the bounds vertically, taking the tallest line as
    // its height. The comparisons are strict: a row that ends exactly where the bounds begin is
    // left alone.
    const auto inBounds = [&](const LyricsLayout::Placed& line) {
        return std::any_of(line.rows.begin(), line.rows.end(), [&](const LyricsLayout::Row& row) {
            return row.top < bounds->y + bounds->height && row.top + band.tallestLine * line.scale > bounds->y;
        });
    };
    for (const auto& line : frame.lines) {
        // Neighbouring lines that reach into the bounds are drawn again because the background
        // fill above has just wiped that part of them.
        if (line.role == LyricsLayout::Role::current || inBounds(line)) paintLine(cr, style, lyrics, line, seconds, sung);
    }
}

std::optional<LyricsPainter::Rectangle> LyricsPainter::currentBounds(const LyricsWithWordTimes& lyrics,
                                                                     const LyricsLayout::Frame& frame,
                                                                     const Band& band) const {
    std::optional<Rectangle> bounds;
    for (const auto& line : frame.lines) {
        const auto behind = bandOf(lyrics, line, band);
        if (!behind) continue;
        if (!bounds) {
            bounds = behind;
            continue;
        }
        // The lower end is worked out before y moves, because the height still counts from the old
        // y. Bands at 10 (20 high) and 25 (30 high) join to y 10, height 45. x and width need no
        // joining: bandOf derives both from the view's width alone.
        const double bottom = std::max(bounds->y + bounds->height, behind->y + behind->height);
        bounds->y = std::min(bounds->y, behind->y);
        bounds->height = bottom - bounds->y;
    }
    if (!bounds) return std::nullopt;
    // Whole pixels and one more around: nothing drawn at the edge is cut.
    const double left = std::floor(bounds->x) - 1.0;
    // For a top of 9.5 and a height of 50 this gives 8, and the bottom 59.5 becomes 61, so the
    // height is 53.
    const double top = std::floor(bounds->y) - 1.0;
    return Rectangle{left, top, std::ceil(bounds->x + bounds->width) + 1.0 - left,
                     std::ceil(bounds->y + bounds->height) + 1.0 - top};
}

template <typename Each>
void LyricsPainter::forEachSungRow(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame, double seconds,
                                   Each&& each) const {
    for (const auto& line : frame.lines) {
        const auto tuple = line.role == LyricsLayout::Role::current ? lyrics.lyrics().tupleAtIndex(line.index) : nullptr;
        // Lines without word times are passed over entirely, so they add no entry to sungEdges and
        // nothing to sungLength.
        if (!tuple || !lyrics.wordsAt(line.index)) continue;
        const std::string text = tuple->line();
        for (const auto& row : line.rows) {
            const auto edge = sungEdge(rowLayout(text, row), lyrics, line.index, row, seconds);
            // A row for which sungEdge has no answer is passed on as -1 times the scale, which
            // keeps it apart from 0, a row not yet begun.
            each(edge.value_or(-1.0) * line.scale);
        }
    }
}

std::vector<long> LyricsPainter::sungEdges(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame,
                                           double seconds) const {
    std::vector<long> edges;
    // The edges are already scaled, so this rounds view pixels: a row edge of 20.7 at scale 2 is
    // 41.4 and is stored as 41.
    forEachSungRow(lyrics, frame, seconds, [&](double edge) { edges.push_back(std::lround(edge)); });
    return edges;
}

double LyricsPainter::sungLength(const LyricsWithWordTimes& lyrics, const LyricsLayout::Frame& frame,
                                 double seconds) const {
    double length = 0.0;
    // The negative marker is raised to 0, or it would take length away from the other rows.
    forEachSungRow(lyrics, frame, seconds, [&](double edge) { length += std::max(edge, 0.0); });
    return length;
}

// The key is the row's text alone, so equal rows share one layout whatever their line or scale.
// begin and end are byte offsets into the line; a begin past the end of the text makes substr
// throw.
PangoLayout* LyricsPainter::rowLayout(const std::string& text, const LyricsLayout::Row& row) const {
    std::string part = text.substr(row.begin, row.end - row.begin);
    const auto kept = layouts_.find(part);
    if (kept != layouts_.end()) return kept->second.get();
    // Clearing frees every layout handed out before, which is why callers finish with one row's
    // layout before they ask for the next.
    if (layouts_.size() >= keptLayouts) layouts_.clear();
    Layout layout(fonts_.layout(context_, part));
    return layouts_.emplace(std::move(part), std::move(layout)).first->second.get();
}

std::vector<LyricsPainter::Rectangle> LyricsPainter::sungClips(const LyricsWithWordTimes& lyrics,
                                                               const LyricsLayout::Frame& frame, double seconds) const {
    std::vector<Rectangle> clips;
    for (const auto& line : frame.lines) {
        const auto tuple = line.role == LyricsLayout::Role::current ? lyrics.lyrics().tupleAtIndex(line.index) : nullptr;
        if (!tuple || !lyrics.wordsAt(line.index)) continue;
        const std::string text = tuple->line();
        for (const auto& row : line.rows) {
            PangoLayout* layout = rowLayout(text, row);
            const double edge = sungEdge(layout, lyrics, line.index, row, seconds).value_or(0.0);
            // A row with nothing sung adds no rectangle, so the result can be shorter than the
            // list of rows and does not match it by index.
            if (edge <= 0.0) continue;
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            // paintLine's clip, in the view's pixels
            clips.push_back({row.x - line.scale, row.top - line.scale, (edge + 1.0) * line.scale, (height + 2.0) * line.scale});
        }
    }
    return clips;
}

void LyricsPainter::paintLine(cairo_t* cr, const LyricsStyle& style, const LyricsWithWordTimes& lyrics,
                              const LyricsLayout::Placed& line, double seconds, Sung sung) const {
    const auto tuple = lyrics.lyrics().tupleAtIndex(line.index);
    if (!tuple) return;
    const std::string text = tuple->line();
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    // Read before any translate or scale, so the extents are in the same coordinates as row.x and
    // row.top.
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    for (const auto& row : line.rows) {
        PangoLayout* layout = rowLayout(text, row);
        int width = 0;
        int height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        // A row outside what is drawn (a part of the view kept apart) costs nothing.
        if (row.x > right || row.top > bottom || row.x + (width + 1) * line.scale < left ||
            row.top + (height + 1) * line.scale < top) {
            continue;
        }
        // Saved and restored for each row, since the translation, the scale and the sung clip
        // would otherwise build up from row to row.
        cairo_save(cr);
        cairo_translate(cr, row.x, row.top);
        cairo_scale(cr, line.scale, line.scale);
        std::optional<double> edge;
        if (line.role == LyricsLayout::Role::current) edge = sungEdge(layout, lyrics, line.index, row, seconds);
        // Only an edge that exists is replaced, so a line without word times keeps its single
        // colour. With Sung::nothing the edge stays set at 0: the row takes the unsung colour and
        // the second pass is skipped.
        if (edge && sung != Sung::atPosition) edge = sung == Sung::nothing ? 0.0 : logicalWidth(layout) + everyPixel;
        // A current line with an edge starts in the unsung colour; one without an edge is shown as
        // sung at once.
        setColour(cr, line.role != LyricsLayout::Role::current ? style.other : edge ? style.current : style.sung);
        pango_cairo_show_layout(cr, layout);
        if (edge.value_or(0.0) > 0.0) {
            // Begins one pixel outside the row so that ink slightly past its left or top is
            // coloured too; the width of edge + 1 brings the right side back to the edge itself.
            cairo_rectangle(cr, -1.0, -1.0, *edge + 1.0, height + 2.0);
            cairo_clip(cr);
            setColour(cr, style.sung);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_restore(cr);
    }
}

// done and next are byte offsets in the whole line, with fraction the way between them, and are
// moved to the row by taking off row.begin. For a row of bytes 10 to 20 with done 12, next 16 and
// fraction 0.5, if bytes 2 and 6 of the row lie at 30 and 70 pixels, the edge is 50.
std::optional<double> LyricsPainter::sungEdge(PangoLayout* layout, const LyricsWithWordTimes& lyrics, uint32_t index,
                                              const LyricsLayout::Row& row, double seconds) const {
    const auto progress = lyrics.sungAt(index, seconds);
    if (!progress) return std::nullopt;
    if (progress->next == 0 || progress->next <= row.begin) return 0.0;
    if (progress->done >= row.end) return logicalWidth(layout);
    // A stretch that crosses a row break is cut at the row's ends: it starts at 0 in the later row
    // and runs to the full width in the earlier one, both moving by the same fraction.
    const double from = progress->done <= row.begin ? 0.0 : xOf(layout, progress->done - row.begin);
    const double to = progress->next >= row.end ? logicalWidth(layout) : xOf(layout, progress->next - row.begin);
    return from + (to - from) * progress->fraction;
}

LyricsPainter::Layout LyricsPainter::stateLayout(const std::string& text, float width, int& textWidth,
                                                 int& textHeight) const {
    Layout layout(fonts_.layout(context_, text));
    pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
    // At least one pixel, so a view narrower than its margins does not hand Pango a negative
    // width, which it would take as no wrapping at all.
    const float room = std::max(width - 2.0f * LyricsLayout::margin, 1.0f);
    if (static_cast<float>(textWidth) > room) {
        pango_layout_set_width(layout.get(), static_cast<int>(room * PANGO_SCALE));
        // Breaks inside a word when that word alone is wider than the room.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        // Measured again, since wrapping has changed both the width and the height.
        pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
    }
    return layout;
}

void LyricsPainter::paintState(cairo_t* cr, const LyricsStyle& style, const std::string& text, float width,
                               float height, float scrolled) const {
    int textWidth = 0;
    int textHeight = 0;
    const Layout layout = stateLayout(text, width, textWidth, textHeight);
    const bool fits = static_cast<float>(textHeight) <= height - 2.0f * LyricsLayout::margin;
    cairo_save(cr);
    // The scroll offset counts only when the text does not fit; a text that fits is centred
    // whatever `scrolled` says.
    cairo_translate(cr, (width - static_cast<float>(textWidth)) / 2.0, fits ? (height - textHeight) / 2.0
                                                                           : LyricsLayout::margin - scrolled);
    setColour(cr, style.state);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

float LyricsPainter::stateOverflow(const std::string& text, float width, float height) const {
    int textWidth = 0;
    int textHeight = 0;
    stateLayout(text, width, textWidth, textHeight);
    // Zero exactly when paintState finds that the text fits. A text 500 high with 360 between the
    // margins gives 140.
    return std::max(0.0f, static_cast<float>(textHeight) - (height - 2.0f * LyricsLayout::margin));
}

float LyricsPainter::stateRowHeight() const {
    // A single space is enough to get the font's row height.
    const Layout layout(fonts_.layout(context_, " "));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return static_cast<float>(height);
}

}  // namespace quillo::desktop
