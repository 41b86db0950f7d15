#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class PollSource;

// One event loop per thread: runs posted tasks and serves the poll sources added to it (the URL
// connections created on that thread among them, once the network part drives one), all from
// one wait. Nothing happens on it unless its own thread runs it.
class RunLoop {
public:
    // The calling thread's loop, made on first use. Keep the pointer to post from other threads.
    static std::shared_ptr<RunLoop> current();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Queues a task to run on this loop's thread, after the tasks posted before it. Any thread.
    // The host's one queue to its main thread: in the window GLib's main context is a source of
    // this loop, so posted tasks, GTK's events and the transfers are served by one thread, each
    // task after those posted before it, whoever posted them.
    void post(std::function<void()> task);

    // Runs tasks and the sources' events until done() holds or the deadline passes; returns
    // done(). Only on this loop's thread; may be nested inside a task or a source's dispatch.
    bool runUntil(std::function<bool()> done, std::chrono::steady_clock::time_point deadline);

    // Runs tasks and the sources' events for the given time.
    void runFor(std::chrono::steady_clock::duration duration);

    // Makes a waiting runUntil look at done() again at once. Any thread.
    void wake();

    // Watches the source's descriptors from the next wait on. Only on this loop's thread.
    void addSource(std::shared_ptr<PollSource> source);
    // Stops watching it: no dispatch follows, not even for the wait under way. Only on this
    // loop's thread; also from inside a dispatch.
    void removeSource(const PollSource& source);

private:
    RunLoop();

    bool runPostedTasks(const std::function<bool()>& done);  // true once done() holds
    void waitForActivity(std::chrono::steady_clock::time_point deadline);
    bool hasPostedTasks();
    bool isWatched(const PollSource& source) const;

    const int wakeFd_;  // an eventfd: written to end a wait, drained by it
    std::mutex tasksMutex_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<PollSource>> sources_;
};

}  // namespace platform
