#pragma once

#include <gtk/gtk.h>

namespace quillo::desktop {

// A widget that draws by a function of its owner into GTK's snapshot: what the function hands
// over as render nodes kept from the last frame is the same node again, and GTK then repaints
// only the parts that changed (a drawing area's one picture is repainted whole).
class LyricsCanvas {
public:
    using Snapshot = void (*)(GtkSnapshot* snapshot, int width, int height, void* data);

    // A new widget (its reference sunk, the caller's to release) drawn by the function.
    static GtkWidget* make(Snapshot snapshot, void* data);
    // Draws nothing from now on: the owner is going.
    static void release(GtkWidget* canvas);
};

}  // namespace quillo::desktop
