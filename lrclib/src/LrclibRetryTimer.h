#pragma once

#include "platform/net/PollSource.h"

#include <chrono>
#include <functional>
#include <memory>

namespace platform {
class RunLoop;
}

// Calls a task once, from this thread's run loop, when a time has come: the wait that a
// server's Retry-After asks for, without holding the loop up meanwhile. Main thread only.
class LrclibRetryTimer : public platform::PollSource, public std::enable_shared_from_this<LrclibRetryTimer> {
public:
    using Clock = std::chrono::steady_clock;

    // Replaces any task waiting.
    void start(Clock::time_point at, std::function<void()> task);
    // The task waiting, if any, is never called.
    void stop();

    void prepare(std::vector<pollfd>& fds, Clock::time_point& wakeBy) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    std::shared_ptr<platform::RunLoop> loop_;
    Clock::time_point at_;
    std::function<void()> task_;
};
