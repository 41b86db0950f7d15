#include "platform/net/RunLoopTimer.h"

#include "platform/net/RunLoop.h"

namespace platform {

// Wakes the loop at the time and runs the task from the dispatch that follows it.
class RunLoopTimer::Source : public PollSource {
public:
    Source(std::chrono::steady_clock::time_point when, std::function<void()> task)
        : when_(when), task_(std::move(task)) {}

    void prepare(std::vector<pollfd>&, std::chrono::steady_clock::time_point& wakeBy) override {
        wakeBy = std::min(wakeBy, when_);
    }
    void dispatch(std::span<const pollfd>) override {
        if (!task_ || std::chrono::steady_clock::now() < when_) return;
        // Taken out first: the task may drop the timer, and this source with it.
        auto task = std::move(task_);
        task_ = nullptr;
        task();
    }

private:
    std::chrono::steady_clock::time_point when_;
    std::function<void()> task_;
};

RunLoopTimer::RunLoopTimer(std::chrono::steady_clock::time_point when, std::function<void()> task)
    : loop_(RunLoop::current()), source_(std::make_shared<Source>(when, std::move(task))) {
    loop_->addSource(source_);
}

RunLoopTimer::~RunLoopTimer() { loop_->removeSource(*source_); }

}  // namespace platform
