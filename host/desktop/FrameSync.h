#pragma once

#include <gtk/gtk.h>

namespace quillo::desktop {

// GDK paces an X11 window's frames by a compositing window manager's _NET_WM_FRAME_DRAWN. It
// asks, twice a frame, whether the window manager offers it: answered from what GDK keeps
// once there is a window manager, but without one each question goes to the X server and
// waits for its answer, at every frame of a word-timed wipe. The pacing is kept on only while
// the window manager offers it, asked again when the window is mapped, when GDK sees the
// window manager change and when the caller says (a new track). Elsewhere (Wayland) nothing is done.
class FrameSync {
public:
    // Follows the window from now on: when it is mapped, and the window manager's changes.
    static void follow(GtkWidget* window);
    // The pacing on or off as the window manager offers it now.
    static void check(GtkWidget* window);
};

}  // namespace quillo::desktop
