#pragma once

#include <gtk/gtk.h>

#include <string>

namespace quillo::desktop {

// Renders a widget as it is on screen, once, into a PNG file of the widget's size.
class Screenshot {
public:
    // False, with the reason in `error`, when the widget has no size yet, is not in a realized
    // window, or the file cannot be written.
    static bool save(GtkWidget* widget, const std::string& path, std::string& error);
};

}  // namespace quillo::desktop
