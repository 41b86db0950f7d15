#pragma once

#include <functional>

namespace quillo::desktop {

// The window's thread: the plug-ins' run loop (their transfers and posted tasks) waits for GLib's
// main context (GTK) too, so one thread serves both without polling. Main thread only.
class WindowLoop {
public:
    // Runs both until done() holds; done() is looked at after each event.
    static void runUntil(const std::function<bool()>& done);
};

}  // namespace quillo::desktop
