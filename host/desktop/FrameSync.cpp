/*
 * Switches GDK's frame pacing for an X11 window: the widget's map and the screen's
 * window-manager-changed both lead to check, which reads the hint afresh and keeps nothing between
 * calls, so repeating it does no harm.
 */
#include "desktop/FrameSync.h"

#include <gdk/x11/gdkx.h>

namespace quillo::desktop {
namespace {

void mapped(GtkWidget* window, gpointer) { FrameSync::check(window); }

void managerChanged(GdkX11Screen*, gpointer window) { FrameSync::check(GTK_WIDGET(window)); }

}  // namespace

void FrameSync::follow(GtkWidget* window) {
    g_signal_connect(window, "map", G_CALLBACK(mapped), nullptr);
    GdkDisplay* display = gtk_widget_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display)) return;
    // Disconnected by GLib when the window goes.
    g_signal_connect_object(gdk_x11_display_get_screen(display), "window-manager-changed", G_CALLBACK(managerChanged),
                            window, static_cast<GConnectFlags>(0));
}

void FrameSync::check(GtkWidget* window) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    // Until the window is realized it has no surface, and an early call changes nothing; after
    // follow, mapping asks again.
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return;
    GdkX11Screen* screen = gdk_x11_display_get_screen(gdk_surface_get_display(surface));
    gdk_x11_surface_set_frame_sync_enabled(surface, gdk_x11_screen_supports_net_wm_hint(screen, "_NET_WM_FRAME_DRAWN"));
}

}  // namespace quillo::desktop
