/*
 * Carries out one wait in three steps: the constructor collects descriptors, poll() fills in their
 * events, and dispatch() hands each source its own slice.
 */
#include "PollWait.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace platform {

PollWait::PollWait(const Sources& sources, std::chrono::steady_clock::time_point deadline) : wakeBy_(deadline) {
    // A copy: a source may add or remove sources while it prepares.
    const Sources snapshot = sources;
    for (const auto& source : snapshot) {
        const size_t begin = fds_.size();
        auto wakeBy = wakeBy_;
        source->prepare(fds_, wakeBy);
        wakeBy_ = std::min(wakeBy_, wakeBy);
        // Indices, not pointers, since fds_ may reallocate as later sources add entries.
        entries_.push_back({source, begin, fds_.size()});
    }
}

void PollWait::poll(int wakeFd, int timeout) {
    // Added last and popped again below, so the ranges recorded for the sources stay right.
    fds_.push_back({wakeFd, POLLIN, 0});
    if (::poll(fds_.data(), fds_.size(), timeout) < 0) {
        for (auto& fd : fds_) fd.revents = 0;  // a signal ended the wait before anything stirred
    }
    if (fds_.back().revents & POLLIN) {
        std::uint64_t wakes = 0;
        // Resets the eventfd's counter; left unread, it would end the next wait at once.
        [[maybe_unused]] const auto read = ::read(wakeFd, &wakes, sizeof wakes);
    }
    fds_.pop_back();
}

void PollWait::dispatch(const Sources& watched) const {
    for (const auto& entry : entries_) {
        const bool stillWatched = std::any_of(watched.begin(), watched.end(),
                                              [&](const auto& each) { return each == entry.source; });
        if (!stillWatched) continue;
        entry.source->dispatch(std::span<const pollfd>(fds_.data() + entry.begin, entry.end - entry.begin));
    }
}

}  // namespace platform
