#pragma once

#include <gtk/gtk.h>

namespace quillo::desktop {

// Asks the window manager to keep a window above the others. GTK 4 has no call for it; on
// X11 the window's _NET_WM_STATE says so before it is mapped. Elsewhere (Wayland) the desktop
// decides, and nothing is done.
class KeepAbove {
public:
    // Marks the window when it is realized, if the setting keepCompactAbove (default true) says so.
    static void onRealize(GtkWidget* window);
    // Asks for the window to be kept above, or no longer, from now on.
    static void set(GtkWidget* window, bool above);

private:
    static void realized(GtkWidget* window, gpointer);
};

}  // namespace quillo::desktop
