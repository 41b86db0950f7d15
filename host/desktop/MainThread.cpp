#include "desktop/MainThread.h"

#include <glib.h>

#include <deque>
#include <mutex>

namespace quillo::desktop {
namespace {

// The tasks pass through our own lock, not only through GLib's, so that a thread checker sees
// the hand-over from the posting thread; made once and never destroyed, as idle sources may
// outlive any exit order.
struct Tasks {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
};

Tasks& tasks() {
    static auto* made = new Tasks;
    return *made;
}

}  // namespace

void MainThread::post(std::function<void()> task) {
    {
        std::lock_guard lock(tasks().mutex);
        tasks().queue.push_back(std::move(task));
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, run, nullptr, nullptr);
}

int MainThread::run(void*) {
    std::function<void()> task;
    {
        std::lock_guard lock(tasks().mutex);
        task = std::move(tasks().queue.front());
        tasks().queue.pop_front();
    }
    task();
    return G_SOURCE_REMOVE;
}

}  // namespace quillo::desktop
