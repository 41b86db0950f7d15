/*
 * Finds the windows of a process through a separate X connection and lets a test wait for them,
 * resize them or ask them to close. A lookup walks the root window's children and keeps the
 * viewable ones whose process id matches. waitUntil repeats that lookup whenever events arrive, so
 * the event selections made in the constructor and during the lookup are what wake it. Since a
 * window can vanish between two requests, one error handler serves all these connections, which
 * are kept in a shared set.
 */
#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <set>

namespace quillo::desktop::testing {
namespace {

// The connections of X11Windows: a window of theirs may go between the tree's query and the
// questions asked of it, which is no fault (Xlib's own handler would end the test program).
std::set<Display*>& watching() {
    static std::set<Display*> displays;
    return displays;
}

XErrorHandler previousHandler = nullptr;

int passOverGoneWindows(Display* display, XErrorEvent* error) {
    // A BadWindow on another connection, such as GDK's, is still passed to the handler that was
    // there before.
    if (error->error_code == BadWindow && watching().count(display) > 0) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

X11Windows::X11Windows() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    // Installed once for all objects: a second call would store this handler as its own
    // predecessor, and it would then call itself without end.
    static const bool handled = (previousHandler = XSetErrorHandler(passOverGoneWindows), true);
    (void)handled;
    watching().insert(display_);
    // Told of windows made, mapped, unmapped, resized and gone.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

X11Windows::~X11Windows() {
    if (!display_) return;
    // Closing can still bring in errors of earlier requests, so the connection leaves the set only
    // afterwards.
    XCloseDisplay(display_);
    watching().erase(display_);
}

std::string X11Windows::property(unsigned long window, const char* name, const char* type) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom wanted = XInternAtom(display_, type, False);
    // The length counts units of four bytes, so at most 16384 bytes are read.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 4096, False, wanted, &actualType,
                           &format, &count, &after, &data) != Success || !data) {
        return "";
    }
    // Xlib hands over 32-bit items as longs: where a long has 8 bytes, two items take 16. Callers
    // must read them as longs too.
    std::string value(reinterpret_cast<const char*>(data), format == 32 ? count * sizeof(long) : count);
    XFree(data);
    return value;
}

std::vector<X11Windows::Window> X11Windows::of(pid_t pid) const {
    std::vector<Window> found;
    if (!display_) return found;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XSync(display_, False);
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count; ++i) {
        // Selected before the properties are read, so that a change just after the reading still
        // wakes waitUntil.
        XSelectInput(display_, children[i], PropertyChangeMask);  // told of its title and its process id
        XWindowAttributes attributes;
        const std::string owner = property(children[i], "_NET_WM_PID", "CARDINAL");
        // A window without a process id gives an empty string, so the size is checked before a
        // long is read from it.
        if (owner.size() < sizeof(long) || static_cast<pid_t>(*reinterpret_cast<const long*>(owner.data())) != pid ||
            !XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) {
            continue;
        }
        // Holds two strings, each ended by a null; the part before the first null is the instance.
        const std::string wmClass = property(children[i], "WM_CLASS", "STRING");
        const std::string opaque = property(children[i], "_NET_WM_OPAQUE_REGION", "CARDINAL");
        const auto* region = reinterpret_cast<const long*>(opaque.data());
        // One rectangle is four longs: x, y, width, height. Until the program has set it, the
        // laid-out size stays 0.
        const bool laidOut = opaque.size() >= 4 * sizeof(long);
        found.push_back({children[i], property(children[i], "_NET_WM_NAME", "UTF8_STRING"),
                         wmClass.substr(0, wmClass.find('\0')), attributes.width, attributes.height,
                         laidOut ? static_cast<int>(region[2]) : 0, laidOut ? static_cast<int>(region[3]) : 0});
    }
    if (children) XFree(children);
    return found;
}

bool X11Windows::waitUntil(pid_t pid, const std::function<bool(const std::vector<Window>&)>& holds,
                           std::chrono::seconds limit) const {
    if (!display_) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!holds(of(pid))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // Events may already be in Xlib's own queue, where poll on the socket would not see them,
        // so the queue is asked first.
        if (XPending(display_) == 0) ::poll(&connection, 1, static_cast<int>(left.count()));
        // What the events say is not used; they are dropped, and the windows are looked up afresh.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }
    return true;
}

std::vector<std::string> X11Windows::titles(const std::vector<Window>& windows) {
    std::vector<std::string> titles;
    for (const Window& window : windows) titles.push_back(window.title);
    std::sort(titles.begin(), titles.end());
    return titles;
}

void X11Windows::close(const Window& window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This asks the program to close its window; the X server itself destroys nothing.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window.id, False, NoEventMask, &event);
    // The event waits in Xlib's buffer until it is flushed.
    XFlush(display_);
}

void X11Windows::resize(const Window& window, int width, int height) const {
    XResizeWindow(display_, window.id, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XFlush(display_);
}

}  // namespace quillo::desktop::testing
