#pragma once

#include <poll.h>

#include <chrono>
#include <span>
#include <vector>

namespace platform {

// Descriptors and a wake-up time that a RunLoop watches for someone else (a D-Bus connection,
// a GLib main context) alongside its own transfers and posted tasks, so one thread serves all.
class PollSource {
public:
    virtual ~PollSource() = default;
    // Before each wait, on the loop's thread: append the descriptors to watch (events set)
    // and lower wakeBy to when dispatch must run at the latest (never raise it).
    virtual void prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) = 0;
    // After each wait, on the loop's thread, with exactly the entries this source added, revents filled.
    virtual void dispatch(std::span<const pollfd> fds) = 0;
};

}  // namespace platform
