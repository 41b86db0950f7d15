#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace quillo::desktop::testing {

// The top-level windows of the display the test runs under, seen and handled as a window
// manager sees and handles them (the virtual display has none of its own).
class X11Windows {
public:
    struct Window {
        unsigned long id = 0;
        std::string title;     // _NET_WM_NAME
        std::string instance;  // WM_CLASS, its first half
        int width = 0;
        int height = 0;
        // The size the program has laid the window out at (its _NET_WM_OPAQUE_REGION).
        int laidOutWidth = 0;
        int laidOutHeight = 0;
    };

    X11Windows();  // the display of DISPLAY
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // The windows on show of the process, as _NET_WM_PID names it.
    std::vector<Window> of(pid_t pid) const;
    // Waits until what the windows of the process are like holds; whether it did in time.
    bool waitUntil(pid_t pid, const std::function<bool(const std::vector<Window>&)>& holds,
                   std::chrono::seconds limit = std::chrono::seconds(20)) const;
    // The titles of the windows, sorted.
    static std::vector<std::string> titles(const std::vector<Window>& windows);

    // What a window manager sends when the user closes the window (WM_DELETE_WINDOW).
    void close(const Window& window) const;
    void resize(const Window& window, int width, int height) const;

private:
    std::string property(unsigned long window, const char* name, const char* type) const;

    Display* display_;
};

}  // namespace quillo::desktop::testing
