#pragma once

#include <functional>

namespace quillo::desktop {

// Runs a task on the window's thread, from GLib's main context, after the events before it.
// Any thread.
class MainThread {
public:
    static void post(std::function<void()> task);

private:
    static int run(void* task);
};

}  // namespace quillo::desktop
