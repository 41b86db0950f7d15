/*
 * Draws a widget again off screen, with the renderer of its own window, and writes the result as a
 * PNG. The widget must already be laid out in a realized window; on success the error text is left
 * as it was.
 */
#include "desktop/Screenshot.h"

namespace quillo::desktop {

bool Screenshot::save(GtkWidget* widget, const std::string& path, std::string& error) {
    const int width = gtk_widget_get_width(widget);
    const int height = gtk_widget_get_height(widget);
    GtkNative* native = gtk_widget_get_native(widget);
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    if (width <= 0 || height <= 0 || !renderer) {
        error = "the window is not on screen yet";
        return false;
    }
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, width, height);
    // This call uses up the snapshot, and gives null when nothing was drawn.
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    g_object_unref(paintable);
    if (!node) {
        error = "the window drew nothing";
        return false;
    }
    // Fixed bounds give the picture the widget's size, whatever area the drawing itself covers.
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
    gsk_render_node_unref(node);
    const bool saved = texture && gdk_texture_save_to_png(texture, path.c_str());
    if (texture) g_object_unref(texture);
    if (!saved) error = "cannot write " + path;
    return saved;
}

}  // namespace quillo::desktop
