#include "desktop/LyricsNodes.h"

#include <cmath>
#include <utility>

namespace quillo::desktop {
namespace {

// The wipe's sung part is split where it passes a multiple of this many pixels: the part behind
// is the same clip from frame to frame.
constexpr double wipeStep = 64.0;

graphene_rect_t rectOf(const LyricsPainter::Rectangle& rectangle) {
    return GRAPHENE_RECT_INIT(static_cast<float>(rectangle.x), static_cast<float>(rectangle.y),
                              static_cast<float>(rectangle.width), static_cast<float>(rectangle.height));
}

void release(GskRenderNode*& node) {
    if (node) gsk_render_node_unref(std::exchange(node, nullptr));
}

// A node of the rectangle drawn by paint(cr), kept by GTK as its drawing commands.
template <typename Paint>
GskRenderNode* drawn(const LyricsPainter::Rectangle& bounds, Paint&& paint) {
    const graphene_rect_t rect = rectOf(bounds);
    GskRenderNode* node = gsk_cairo_node_new(&rect);
    cairo_t* cr = gsk_cairo_node_get_draw_context(node);
    paint(cr);
    cairo_destroy(cr);
    return node;
}

// The same drawn into an image first, for a node of which a frame paints a part. GTK replays all
// of a drawing node's commands (every glyph of every line) each time it paints any part of it,
// into a piece cut to that part, where cairo drops the glyphs whose ink only just reaches in:
// the letters at a part's edge lost their fringe. An image is drawn once, whole, and then only
// copied; everything drawn is opaque, so the copy is the same pixels as the drawing.
template <typename Paint>
GskRenderNode* imaged(const LyricsPainter::Rectangle& bounds, Paint&& paint) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(bounds.width)),
                                                        static_cast<int>(std::ceil(bounds.height)));
    cairo_surface_set_device_offset(image, -bounds.x, -bounds.y);
    cairo_t* cr = cairo_create(image);
    paint(cr);
    cairo_destroy(cr);
    GskRenderNode* node = drawn(bounds, [&](cairo_t* copy) {
        cairo_set_source_surface(copy, image, 0.0, 0.0);
        cairo_paint(copy);
    });
    cairo_surface_destroy(image);
    return node;
}

void appendClipped(GtkSnapshot* snapshot, GskRenderNode* node, const LyricsPainter::Rectangle& clip) {
    const graphene_rect_t rect = rectOf(clip);
    gtk_snapshot_push_clip(snapshot, &rect);
    gtk_snapshot_append_node(snapshot, node);
    gtk_snapshot_pop(snapshot);
}

}  // namespace

LyricsNodes::~LyricsNodes() { forget(); }

void LyricsNodes::forget() {
    release(still_);
    release(unsung_);
    release(sung_);
    key_ = {};
}

void LyricsNodes::keepFor(const Scene& scene, const LyricsLayout::Frame& frame) {
    const Key key{scene.width, scene.height, frame.current};
    if (still_ && frame.settled && key == key_) return;
    forget();
    const LyricsPainter::Rectangle whole{0.0, 0.0, static_cast<double>(scene.width), static_cast<double>(scene.height)};
    const auto paint = [&](cairo_t* cr) {
        scene.painter.paintBackground(cr, scene.style, static_cast<float>(scene.width), static_cast<float>(scene.height));
        scene.painter.paintOthers(cr, scene.style, scene.lyrics, frame);
    };
    // while a line moves everything moves: nothing is kept
    still_ = frame.settled ? imaged(whole, paint) : drawn(whole, paint);
    if (frame.settled) key_ = key;
}

void LyricsNodes::append(GtkSnapshot* snapshot, const Scene& scene, const LyricsLayout::Frame& frame, double seconds) {
    keepFor(scene, frame);
    gtk_snapshot_append_node(snapshot, still_);
    const auto bounds = scene.painter.currentBounds(scene.lyrics, frame, scene.band);
    if (!bounds) return;
    const auto clips = frame.settled ? scene.painter.sungClips(scene.lyrics, frame, seconds)
                                     : std::vector<LyricsPainter::Rectangle>{};
    if (!clips.empty()) {
        appendWipe(snapshot, scene, frame, seconds, clips);
        return;
    }
    GskRenderNode* current = drawn(*bounds, [&](cairo_t* cr) {
        scene.painter.paintCurrent(cr, scene.style, scene.lyrics, frame, seconds, scene.band);
    });
    gtk_snapshot_append_node(snapshot, current);
    gsk_render_node_unref(current);
}

void LyricsNodes::appendWipe(GtkSnapshot* snapshot, const Scene& scene, const LyricsLayout::Frame& frame,
                             double seconds, const std::vector<LyricsPainter::Rectangle>& clips) {
    if (!unsung_) {  // the band unsung and sung, drawn once for the line
        const auto bounds = scene.painter.currentBounds(scene.lyrics, frame, scene.band);
        const auto band = [&](LyricsPainter::Sung sung) {
            return imaged(*bounds, [&](cairo_t* cr) {
                scene.painter.paintCurrent(cr, scene.style, scene.lyrics, frame, 0.0, scene.band, sung);
            });
        };
        unsung_ = band(LyricsPainter::Sung::nothing);
        sung_ = band(LyricsPainter::Sung::everything);
    }
    gtk_snapshot_append_node(snapshot, unsung_);
    for (const LyricsPainter::Rectangle& clip : clips) {
        // The columns wholly sung show the sung band, on whole pixels (its own edges are blended
        // in it); the column the edge lies in is drawn as at the position.
        const double left = std::floor(clip.x);
        const double top = std::floor(clip.y);
        const double height = std::ceil(clip.y + clip.height) - top;
        const double whole = std::floor(clip.x + clip.width);
        const double split = std::max(left, std::floor(whole / wipeStep) * wipeStep);
        if (split > left) appendClipped(snapshot, sung_, {left, top, split - left, height});
        if (whole > split) appendClipped(snapshot, sung_, {split, top, whole - split, height});
        GskRenderNode* edge = imaged({whole, top, 1.0, height}, [&](cairo_t* cr) {
            scene.painter.paintCurrent(cr, scene.style, scene.lyrics, frame, seconds, scene.band);
        });
        gtk_snapshot_append_node(snapshot, edge);
        gsk_render_node_unref(edge);
    }
}

}  // namespace quillo::desktop
