#pragma once

#include <gtk/gtk.h>

#include <vector>

typedef struct _XDisplay Display;

namespace quillo::desktop::testing {

// What the X server is told a window drew: the rectangles each drawing touched, as a
// compositor learns them (the DAMAGE extension), on a connection of its own.
class X11Damage {
public:
    struct Rectangle {
        int x, y, width, height;  // in the window
    };

    explicit X11Damage(GtkWindow* window);  // an X11 window, watched on the display of DISPLAY
    ~X11Damage();
    X11Damage(const X11Damage&) = delete;
    X11Damage& operator=(const X11Damage&) = delete;

    // Whether the server reports damage at all.
    bool watching() const { return damage_ != 0; }
    // The rectangles drawn since the last call.
    std::vector<Rectangle> take();

private:
    Display* display_;
    int event_ = 0;
    unsigned long damage_ = 0;
};

}  // namespace quillo::desktop::testing
