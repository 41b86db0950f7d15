#pragma once

#include "platform/net/PollSource.h"

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class RunLoop;

// A task run once on the current thread's run loop when a time has come, unless the timer is
// dropped first. Made, dropped and fired on that thread; the task may drop the timer.
class RunLoopTimer {
public:
    RunLoopTimer(std::chrono::steady_clock::time_point when, std::function<void()> task);
    ~RunLoopTimer();
    RunLoopTimer(const RunLoopTimer&) = delete;
    RunLoopTimer& operator=(const RunLoopTimer&) = delete;

private:
    class Source;
    std::shared_ptr<RunLoop> loop_;
    std::shared_ptr<Source> source_;
};

}  // namespace platform
