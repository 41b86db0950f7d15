#include "LrclibRetryTimer.h"

#include "platform/net/RunLoop.h"

void LrclibRetryTimer::start(Clock::time_point at, std::function<void()> task) {
    stop();
    at_ = at;
    task_ = std::move(task);
    loop_ = platform::RunLoop::current();
    loop_->addSource(shared_from_this());
}

void LrclibRetryTimer::stop() {
    task_ = nullptr;
    if (!loop_) return;
    loop_->removeSource(*this);
    loop_.reset();
}

void LrclibRetryTimer::prepare(std::vector<pollfd>&, Clock::time_point& wakeBy) { wakeBy = std::min(wakeBy, at_); }

// The loop dispatches after every wait, whatever woke it: the task runs only once its time has come.
void LrclibRetryTimer::dispatch(std::span<const pollfd>) {
    if (Clock::now() < at_ || !task_) return;
    std::function<void()> task = std::move(task_);
    stop();
    task();
}
