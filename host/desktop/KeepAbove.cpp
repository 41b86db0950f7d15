/*
 * Writes the _NET_WM_STATE property of a window once its X11 surface exists, so that it stays
 * above others and out of the taskbar. The hook must be connected before the window is realized.
 */
#include "desktop/KeepAbove.h"

#include <gdk/x11/gdkx.h>
#include <X11/Xatom.h>

namespace quillo::desktop {

void KeepAbove::onRealize(GtkWidget* window) { g_signal_connect(window, "realize", G_CALLBACK(realized), nullptr); }

void KeepAbove::realized(GtkWidget* window, gpointer) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return;
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    const Window xid = gdk_x11_surface_get_xid(surface);
    Atom states[] = {XInternAtom(display, "_NET_WM_STATE_ABOVE", False),
                     XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False)};
    // PropModeReplace drops the previous list, so both atoms go in one write.
    XChangeProperty(display, xid, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), 2);
}

}  // namespace quillo::desktop
