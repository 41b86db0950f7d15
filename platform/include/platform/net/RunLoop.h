#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class PollSource;
class URLTransfer;

// One event loop per thread: runs posted tasks, drives the URL connections created on that
// thread (libcurl's multi interface) and serves the poll sources added to it, all from one wait.
// Nothing happens on it unless its own thread runs it.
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

    // Runs tasks and network events until done() holds or the deadline passes; returns done().
    // Only on this loop's thread; may be nested inside a task or a connection event.
    bool runUntil(std::function<bool()> done, std::chrono::steady_clock::time_point deadline);

    // Runs tasks and network events for the given time.
    void runFor(std::chrono::steady_clock::duration duration);

    // Makes a waiting runUntil look at done() again at once. Any thread.
    void wake();

    // Watches the source's descriptors from the next wait on. Only on this loop's thread.
    void addSource(std::shared_ptr<PollSource> source);
    // Stops watching it: no dispatch follows, not even for the wait under way. Only on this
    // loop's thread; also from inside a dispatch.
    void removeSource(const PollSource& source);

private:
    friend class URLConnection;
    RunLoop();

    // A transfer to drive; its easy handle joins this loop's multi handle, once HostPacing lets
    // it start. False when refused.
    bool add(std::shared_ptr<URLTransfer> transfer);
    // Forgets a transfer and takes its handle out of the multi handle; no event follows.
    void remove(const URLTransfer& transfer);

    bool start(const std::shared_ptr<URLTransfer>& transfer);
    void startDueTransfers();
    bool runPostedTasks(const std::function<bool()>& done);  // true once done() holds
    void performTransfers();
    void deliverEvents();
    void waitForActivity(std::chrono::steady_clock::time_point deadline);
    int waitTimeout(std::chrono::steady_clock::time_point deadline) const;
    bool hasPostedTasks();
    bool isWatched(const PollSource& source) const;

    void* multi_;  // CURLM
    std::mutex tasksMutex_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<URLTransfer>> transfers_;
    // Those that wait for their start (HostPacing), with its time.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::shared_ptr<URLTransfer>>> waiting_;
    std::vector<std::shared_ptr<PollSource>> sources_;
};

}  // namespace platform
