#pragma once

#include <gtk/gtk.h>

namespace quillo::desktop {

// GTK's keyboard shortcuts window, listing every key of the window (WindowActions::shortcuts).
class ShortcutsWindow {
public:
    // A new window for the parent, not yet shown; the caller owns the reference.
    static GtkWindow* make(GtkWindow* parent);
};

}  // namespace quillo::desktop
