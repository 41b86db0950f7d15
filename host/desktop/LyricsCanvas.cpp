/*
 * Registers a GTK widget type whose snapshot handler forwards to a function and data pointer kept
 * in each instance. Both start null, make() fills them in and release() clears them, so a widget
 * that a container holds longer than its owner lives draws nothing.
 */
#include "desktop/LyricsCanvas.h"

namespace quillo::desktop {
namespace {

struct Canvas {
    // Must stay first: GObject uses one pointer for the instance and its parent.
    GtkWidget parent;
    LyricsCanvas::Snapshot snapshot;
    void* data;
};

struct CanvasClass {
    GtkWidgetClass parent;
};

GType canvasType();

Canvas* canvasOf(GtkWidget* widget) {
    return reinterpret_cast<Canvas*>(g_type_check_instance_cast(reinterpret_cast<GTypeInstance*>(widget), canvasType()));
}

void snapshotCanvas(GtkWidget* widget, GtkSnapshot* snapshot) {
    Canvas* canvas = canvasOf(widget);
    const int width = gtk_widget_get_width(widget);
    const int height = gtk_widget_get_height(widget);
    if (canvas->snapshot && width > 0 && height > 0) canvas->snapshot(snapshot, width, height, canvas->data);
}

void initCanvasClass(gpointer klass, gpointer) {
    auto* widgetClass = static_cast<GtkWidgetClass*>(klass);
    widgetClass->snapshot = snapshotCanvas;
    gtk_widget_class_set_accessible_role(widgetClass, GTK_ACCESSIBLE_ROLE_IMG);
}

void initCanvas(GTypeInstance* instance, gpointer) {
    auto* canvas = reinterpret_cast<Canvas*>(instance);
    canvas->snapshot = nullptr;
    canvas->data = nullptr;
}

GType canvasType() {
    // Static, so the type name is registered once, at the first call; GObject refuses a second
    // registration.
    static const GType type = g_type_register_static_simple(
        GTK_TYPE_WIDGET, "QuilloLyricsCanvas", sizeof(CanvasClass), initCanvasClass, sizeof(Canvas), initCanvas,
        static_cast<GTypeFlags>(0));
    return type;
}

}  // namespace

GtkWidget* LyricsCanvas::make(Snapshot snapshot, void* data) {
    auto* widget = static_cast<GtkWidget*>(g_object_new(canvasType(), nullptr));
    // The new reference is floating; once sunk it is the caller's, and a container adds its own.
    g_object_ref_sink(widget);
    Canvas* canvas = canvasOf(widget);
    canvas->snapshot = snapshot;
    canvas->data = data;
    return widget;
}

void LyricsCanvas::release(GtkWidget* widget) {
    Canvas* canvas = canvasOf(widget);
    // Only the callback is cleared; the caller still has to drop its reference.
    canvas->snapshot = nullptr;
    canvas->data = nullptr;
}

}  // namespace quillo::desktop
