/*
 * Collects the rectangles an X11 window draws, over a connection of its own. The constructor
 * starts the watch, take empties the queue of events, and the destructor ends both watch and
 * connection; a zero damage_ means there is no watch, and take then returns nothing.
 */
#include "X11Damage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <gdk/x11/gdkx.h>

namespace quillo::desktop::testing {

X11Damage::X11Damage(GtkWindow* window) : display_(XOpenDisplay(nullptr)) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    int error = 0;
    if (!display_ || !GDK_IS_X11_SURFACE(surface) || !XDamageQueryExtension(display_, &event_, &error)) return;
    // Raw rectangles are reported for each drawing, without the damage having to be subtracted in
    // between.
    damage_ = XDamageCreate(display_, gdk_x11_surface_get_xid(surface), XDamageReportRawRectangles);
    XSync(display_, False);
}

X11Damage::~X11Damage() {
    if (!display_) return;
    if (damage_) XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
}

std::vector<X11Damage::Rectangle> X11Damage::take() {
    std::vector<Rectangle> drawn;
    if (!damage_) return drawn;
    XSync(display_, False);  // what the window drew so far has reached the server
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        // An extension's event numbers are given out by the server, so the type is known only as
        // an offset from event_.
        if (event.type != event_ + XDamageNotify) continue;
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        drawn.push_back({notify.area.x, notify.area.y, notify.area.width, notify.area.height});
    }
    return drawn;
}

}  // namespace quillo::desktop::testing
