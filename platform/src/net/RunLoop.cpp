#include "platform/net/RunLoop.h"

#include "CurlGlobal.h"
#include "PollWait.h"
#include "URLTransfer.h"
#include "platform/net/HostPacing.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace

std::shared_ptr<RunLoop> RunLoop::current() {
    thread_local std::shared_ptr<RunLoop> loop(new RunLoop);
    return loop;
}

RunLoop::RunLoop() {
    initializeCurl();
    multi_ = curl_multi_init();
    // A loop that cannot wait is no loop; this fails only when memory is exhausted.
    if (!multi_) std::abort();
}

RunLoop::~RunLoop() {
    sources_.clear();
    waiting_.clear();
    for (const auto& transfer : transfers_) curl_multi_remove_handle(multiOf(multi_), transfer->handle());
    transfers_.clear();
    curl_multi_cleanup(multiOf(multi_));
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.push_back(std::move(task));
    }
    wake();
}

void RunLoop::wake() { curl_multi_wakeup(multiOf(multi_)); }

bool RunLoop::runUntil(std::function<bool()> done, Clock::time_point deadline) {
    for (;;) {
        if (runPostedTasks(done)) return true;
        startDueTransfers();
        performTransfers();
        deliverEvents();
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        waitForActivity(deadline);
    }
}

void RunLoop::runFor(Clock::duration duration) {
    runUntil([] { return false; }, Clock::now() + duration);
}

bool RunLoop::add(std::shared_ptr<URLTransfer> transfer) {
    const auto at = HostPacing::reserve(transfer->url().host());
    if (at <= Clock::now()) return start(transfer);
    waiting_.emplace_back(at, std::move(transfer));
    return true;
}

bool RunLoop::start(const std::shared_ptr<URLTransfer>& transfer) {
    if (curl_multi_add_handle(multiOf(multi_), transfer->handle()) != CURLM_OK) return false;
    transfers_.push_back(transfer);
    return true;
}

// A transfer that cannot join the multi handle when its time comes fails as a transfer does.
void RunLoop::startDueTransfers() {
    const auto now = Clock::now();
    // A hold that came after the start was taken puts the start after it, at the pace again.
    for (auto& [at, transfer] : waiting_) {
        if (at <= now && HostPacing::heldUntil(transfer->url().host()) > at) at = HostPacing::reserve(transfer->url().host());
    }
    auto due = std::stable_partition(waiting_.begin(), waiting_.end(), [now](const auto& each) { return each.first > now; });
    std::vector<std::shared_ptr<URLTransfer>> starting;
    for (auto it = due; it != waiting_.end(); ++it) starting.push_back(std::move(it->second));
    waiting_.erase(due, waiting_.end());
    for (const auto& transfer : starting) {
        if (start(transfer)) continue;
        transfer->complete(CURLE_FAILED_INIT);
        transfers_.push_back(transfer);
    }
}

void RunLoop::remove(const URLTransfer& transfer) {
    std::erase_if(waiting_, [&](const auto& each) { return each.second.get() == &transfer; });
    auto found = std::find_if(transfers_.begin(), transfers_.end(),
                              [&](const auto& each) { return each.get() == &transfer; });
    if (found == transfers_.end()) return;
    curl_multi_remove_handle(multiOf(multi_), transfer.handle());
    transfers_.erase(found);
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
        if (done()) return true;
        std::function<void()> task;
        {
            std::lock_guard lock(tasksMutex_);
            if (tasks_.empty()) break;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    return done();
}

void RunLoop::performTransfers() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        CURLcode result = message->data.result;
        URLTransfer* transfer = nullptr;
        curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
        curl_multi_remove_handle(multiOf(multi_), handle);
        transfer->complete(result);
    }
}

void RunLoop::deliverEvents() {
    // A copy: events may add, cancel or destroy connections, or run this loop again.
    auto snapshot = transfers_;
    for (const auto& transfer : snapshot) transfer->deliverEvents();
    std::erase_if(transfers_, [](const auto& transfer) { return transfer->isOver(); });
}

void RunLoop::waitForActivity(Clock::time_point deadline) {
    if (sources_.empty() && hasPostedTasks()) return;
    // Sources are asked even when tasks wait, so a stream of tasks cannot starve them.
    PollWait wait(sources_, deadline);
    const int timeout = hasPostedTasks() ? 0 : waitTimeout(wait.wakeBy());
    auto extra = wait.curlFds();
    int ready = 0;
    curl_multi_poll(multiOf(multi_), extra.data(), static_cast<unsigned>(extra.size()), timeout, &ready);
    wait.readReadiness(ready);
    wait.dispatch(sources_);
}

int RunLoop::waitTimeout(Clock::time_point deadline) const {
    for (const auto& each : waiting_) deadline = std::min(deadline, each.first);
    int timeout = millisecondsUntil(deadline);
    long curlTimeout = -1;
    curl_multi_timeout(multiOf(multi_), &curlTimeout);
    if (curlTimeout >= 0) timeout = std::min(timeout, static_cast<int>(std::min<long>(curlTimeout, INT_MAX)));
    return timeout;
}

bool RunLoop::hasPostedTasks() {
    std::lock_guard lock(tasksMutex_);
    return !tasks_.empty();
}

}  // namespace platform
