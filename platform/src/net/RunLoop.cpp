#include "platform/net/RunLoop.h"

#include "PollWait.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so 0.3 ms left gives 1 rather than 0, which would spin through the last fraction of a
// wait. A deadline already past gives 0.
int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace

std::shared_ptr<RunLoop> RunLoop::current() {
    // One loop per thread, made on first use. Connections share ownership, so it can outlive the
    // thread's own reference.
    thread_local std::shared_ptr<RunLoop> loop(new RunLoop);
    return loop;
}

RunLoop::RunLoop() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // A loop that cannot be woken is no loop; this fails only when descriptors run out.
    if (wakeFd_ < 0) std::abort();
}

RunLoop::~RunLoop() {
    sources_.clear();
    ::close(wakeFd_);
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.push_back(std::move(task));
    }
    // A wake-up that comes before the poll has begun still ends that poll at once, so a task
    // posted just ahead of the sleep is not left waiting.
    wake();
}

void RunLoop::wake() {
    const std::uint64_t one = 1;
    // Full only after 2^64 - 2 wakes without a wait: the loop is awake then anyway.
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

bool RunLoop::runUntil(std::function<bool()> done, Clock::time_point deadline) {
    for (;;) {
        if (runPostedTasks(done)) return true;
        const bool late = Clock::now() >= deadline;
        // Past the deadline the sources get one more look that waits for nothing, so what is
        // ready (a transfer's data) is served however short the run.
        waitForActivity(deadline);
        if (late) return done();
    }
}

void RunLoop::runFor(Clock::duration duration) {
    runUntil([] { return false; }, Clock::now() + duration);
}

void RunLoop::addSource(std::shared_ptr<PollSource> source) {
    if (source && !isWatched(*source)) sources_.push_back(std::move(source));
}

void RunLoop::removeSource(const PollSource& source) {
    std::erase_if(sources_, [&](const auto& each) { return each.get() == &source; });
}

bool RunLoop::isWatched(const PollSource& source) const {
    return std::any_of(sources_.begin(), sources_.end(), [&](const auto& each) { return each.get() == &source; });
}

bool RunLoop::runPostedTasks(const std::function<bool()>& done) {
    // Only the tasks already queued: one that posts again waits for the next turn.
    size_t queued = 0;
    {
        std::lock_guard lock(tasksMutex_);
        queued = tasks_.size();
    }
    for (; queued > 0; --queued) {
        // Asked before each task: if the second of three makes it true, the third stays queued for
        // a later run.
        if (done()) return true;
        std::function<void()> task;
        {
            std::lock_guard lock(tasksMutex_);
            // A task may run this loop itself and drain the queue, leaving the count taken above
            // too high.
            if (tasks_.empty()) break;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs outside the lock, so the task can post without deadlocking.
        task();
    }
    return done();
}

void RunLoop::waitForActivity(Clock::time_point deadline) {
    if (sources_.empty() && hasPostedTasks()) return;
    // Sources are asked even when tasks wait, so a stream of tasks cannot starve them.
    PollWait wait(sources_, deadline);
    wait.poll(wakeFd_, hasPostedTasks() ? 0 : millisecondsUntil(wait.wakeBy()));
    wait.dispatch(sources_);
}

bool RunLoop::hasPostedTasks() {
    std::lock_guard lock(tasksMutex_);
    return !tasks_.empty();
}

}  // namespace platform
