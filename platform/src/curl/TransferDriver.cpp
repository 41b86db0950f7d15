/*
 * Runs a thread's asynchronous transfers from its run loop through libcurl's multi socket
 * interface. add() starts a transfer at once or parks it in waiting_ until the time HostPacing
 * gave. libcurl reports the sockets and the timer it wants through onSocket and onTimer, which
 * only record them; prepare() passes them to the loop, and dispatch() tells libcurl what happened.
 * Only after that are finished transfers completed and events delivered, so delegates run outside
 * libcurl's calls.
 */
#include "TransferDriver.h"

#include "CurlGlobal.h"
#include "CurlTransfer.h"
#include "platform/net/HostPacing.h"
#include "platform/net/RunLoop.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

CURLM* madeMulti() {
    initializeCurl();
    CURLM* const multi = curl_multi_init();
    // Without it no connection could run; this fails only when memory is exhausted.
    if (!multi) std::abort();
    return multi;
}

short pollEvents(int what) {
    if (what == CURL_POLL_IN) return POLLIN;
    if (what == CURL_POLL_OUT) return POLLOUT;
    return POLLIN | POLLOUT;
}

// An event can set several flags: POLLIN with POLLHUP gives both IN and ERR, so libcurl can read
// what is left and notice the hang-up.
int curlEvents(short revents) {
    int events = 0;
    if (revents & (POLLIN | POLLPRI)) events |= CURL_CSELECT_IN;
    if (revents & POLLOUT) events |= CURL_CSELECT_OUT;
    if (revents & (POLLERR | POLLHUP | POLLNVAL)) events |= CURL_CSELECT_ERR;
    return events;
}

}  // namespace

std::shared_ptr<TransferDriver> TransferDriver::current() {
    // Weak, so this variable does not keep the driver alive; once it is gone, the next call makes
    // and registers a new one.
    thread_local std::weak_ptr<TransferDriver> made;
    if (auto driver = made.lock()) return driver;
    std::shared_ptr<TransferDriver> driver(new TransferDriver);
    RunLoop::current()->addSource(driver);
    made = driver;
    return driver;
}

TransferDriver::TransferDriver() : multi_(madeMulti()) {
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

// Waiting transfers never joined the multi handle and are just released. The others must leave it
// before their easy handles are given back and before the multi handle is cleaned up.
TransferDriver::~TransferDriver() {
    waiting_.clear();
    for (const auto& transfer : transfers_) curl_multi_remove_handle(multi_, transfer->handle());
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

// True also for a transfer that only waits; if it cannot start later, its delegate hears of it as
// a failure event.
bool TransferDriver::add(std::shared_ptr<CurlTransfer> transfer) {
    const auto at = HostPacing::reserve(transfer->url().host());
    if (at <= Clock::now()) return start(transfer);
    waiting_.emplace_back(at, std::move(transfer));
    return true;
}

bool TransferDriver::start(const std::shared_ptr<CurlTransfer>& transfer) {
    if (curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) return false;
    transfers_.push_back(transfer);
    return true;
}

// A transfer that cannot join the multi handle when its time comes fails as a transfer does.
void TransferDriver::startDueTransfers() {
    const auto now = Clock::now();
    // A hold that came after the start was taken puts the start after it, at the pace again.
    for (auto& [at, transfer] : waiting_) {
        // A start taken for second 100 with the host now held until 130 is reserved anew instead
        // of going out during the hold.
        if (at <= now && HostPacing::heldUntil(transfer->url().host()) > at) at = HostPacing::reserve(transfer->url().host());
    }
    // Entries still to wait move to the front and due ones to the back, both in their old order,
    // so due transfers start in the order they were added.
    auto due = std::stable_partition(waiting_.begin(), waiting_.end(), [now](const auto& each) { return each.first > now; });
    std::vector<std::shared_ptr<CurlTransfer>> starting;
    for (auto it = due; it != waiting_.end(); ++it) starting.push_back(std::move(it->second));
    // The due entries are out of waiting_ before complete() below tells the observers of an
    // outcome.
    waiting_.erase(due, waiting_.end());
    for (const auto& transfer : starting) {
        if (start(transfer)) continue;
        transfer->complete(CURLE_FAILED_INIT);
        // It is listed although it never joined the multi handle, so that deliverEvents() finds it
        // and hands out the error.
        transfers_.push_back(transfer);
    }
}

void TransferDriver::remove(const CurlTransfer& transfer) {
    std::erase_if(waiting_, [&](const auto& each) { return each.second.get() == &transfer; });
    auto found = std::find_if(transfers_.begin(), transfers_.end(),
                              [&](const auto& each) { return each.get() == &transfer; });
    if (found == transfers_.end()) return;
    // The handle may have left the multi handle already, when the transfer has finished but still
    // has events queued; libcurl accepts a repeated removal.
    curl_multi_remove_handle(multi_, transfer.handle());
    transfers_.erase(found);
}

// wakeBy is only ever brought forward, to the earliest of its given value, libcurl's timer and the
// waiting starts.
void TransferDriver::prepare(std::vector<pollfd>& fds, Clock::time_point& wakeBy) {
    for (const auto& [socket, events] : sockets_) fds.push_back({socket, events, 0});
    if (timer_) wakeBy = std::min(wakeBy, *timer_);
    for (const auto& each : waiting_) wakeBy = std::min(wakeBy, each.first);
}

void TransferDriver::dispatch(std::span<const pollfd> fds) {
    startDueTransfers();
    for (const auto& fd : fds) {
        if (fd.revents != 0) act(fd.fd, curlEvents(fd.revents));
    }
    if (timer_ && Clock::now() >= *timer_) {
        // Cleared before the call, because libcurl may set its next timer through onTimer during
        // it; clearing afterwards would lose that one.
        timer_.reset();
        act(CURL_SOCKET_TIMEOUT, 0);
    }
    // Completion comes before delivery, so a transfer that ended in this round gets its last event
    // in the same round.
    finishTransfers();
    deliverEvents();
}

int TransferDriver::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    auto& sockets = static_cast<TransferDriver*>(self)->sockets_;
    if (what == CURL_POLL_REMOVE) {
        sockets.erase(socket);
    } else {
        // libcurl calls again when its interest in a socket changes, and the new events replace
        // the old.
        sockets[socket] = pollEvents(what);
    }
    return 0;
}

int TransferDriver::onTimer(CURLM*, long milliseconds, void* self) {
    auto& timer = static_cast<TransferDriver*>(self)->timer_;
    // A negative time, which libcurl sends as -1, removes the timer. Zero means due now and is
    // left to the next dispatch() rather than acted on inside the callback.
    if (milliseconds < 0) {
        timer.reset();
    } else {
        timer = Clock::now() + std::chrono::milliseconds(milliseconds);
    }
    return 0;
}

void TransferDriver::act(curl_socket_t socket, int events) {
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
}

void TransferDriver::finishTransfers() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Both fields are copied first, as the message is no longer valid once the handle is
        // removed.
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        CurlTransfer* transfer = nullptr;
        // The raw pointer set in CurlTransfer::make(); transfers_ keeps its target alive while the
        // handle is in the multi handle.
        curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
        curl_multi_remove_handle(multi_, handle);
        transfer->complete(result);
    }
}

void TransferDriver::deliverEvents() {
    // A copy: events may add, cancel or destroy connections, or run the loop again.
    auto snapshot = transfers_;
    // The copy also keeps alive a transfer that is cancelled, and so dropped from transfers_,
    // during its own callback.
    for (const auto& transfer : snapshot) transfer->deliverEvents();
    // Transfers still running stay, even with an empty queue; completed and cancelled ones go.
    std::erase_if(transfers_, [](const auto& transfer) { return transfer->isOver(); });
}

}  // namespace platform
