/*
 * Sets or clears the above and skip-taskbar states of an X11 window together, writing the property
 * itself while the window is unmapped and sending a message to the root window afterwards.
 */
#include "desktop/KeepAbove.h"

#include "platform/settings/UserDefaults.h"
#include "services/HostSettings.h"

#include <gdk/x11/gdkx.h>
#include <X11/Xatom.h>

namespace quillo::desktop {
namespace {

// EWMH's _NET_WM_STATE actions.
constexpr long stateRemove = 0;
constexpr long stateAdd = 1;

}  // namespace

void KeepAbove::onRealize(GtkWidget* window) { g_signal_connect(window, "realize", G_CALLBACK(realized), nullptr); }

// At realize the surface exists but is not mapped yet, so set takes the property route.
void KeepAbove::realized(GtkWidget* window, gpointer) {
    const auto wanted = platform::UserDefaults::standard().boolean(std::string(settings::keepCompactAbove.key));
    if (wanted.value_or(true)) set(window, true);
}

void KeepAbove::set(GtkWidget* window, bool above) {
    // Before the window is mapped its own property says so; once mapped, the window manager is asked.
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return;
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    const Window xid = gdk_x11_surface_get_xid(surface);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom states[] = {XInternAtom(display, "_NET_WM_STATE_ABOVE", False),
                     XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False)};
    if (!gtk_widget_get_mapped(window)) {
        // Format 32 reads the data as longs, which is what an Atom is. A count of 0 writes an
        // empty list.
        XChangeProperty(display, xid, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(states),
                        above ? 2 : 0);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    // One message carries both states: l[0] is 1 to add the two, 0 to remove them.
    event.xclient.data.l[0] = above ? stateAdd : stateRemove;
    event.xclient.data.l[1] = static_cast<long>(states[0]);
    event.xclient.data.l[2] = static_cast<long>(states[1]);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // XSendEvent only puts the message in Xlib's buffer; the flush sends it now.
    XFlush(display);
}

}  // namespace quillo::desktop
