#include "PollWait.h"

#include <algorithm>

namespace platform {
namespace {

short curlEvents(short events) {
    short wanted = 0;
    if (events & POLLIN) wanted |= CURL_WAIT_POLLIN;
    if (events & POLLPRI) wanted |= CURL_WAIT_POLLPRI;
    if (events & POLLOUT) wanted |= CURL_WAIT_POLLOUT;
    return wanted;
}

}  // namespace

PollWait::PollWait(const Sources& sources, std::chrono::steady_clock::time_point deadline) : wakeBy_(deadline) {
    // A copy: a source may add or remove sources while it prepares.
    const Sources snapshot = sources;
    for (const auto& source : snapshot) {
        const size_t begin = fds_.size();
        auto wakeBy = wakeBy_;
        source->prepare(fds_, wakeBy);
        wakeBy_ = std::min(wakeBy_, wakeBy);
        entries_.push_back({source, begin, fds_.size()});
    }
}

std::vector<curl_waitfd> PollWait::curlFds() const {
    std::vector<curl_waitfd> extra;
    extra.reserve(fds_.size());
    for (const auto& fd : fds_) extra.push_back({fd.fd, curlEvents(fd.events), 0});
    return extra;
}

void PollWait::readReadiness(int ready) {
    for (auto& fd : fds_) fd.revents = 0;
    // libcurl passes on only readable, writable and urgent; asking again at once also gives
    // hang-ups and errors, which a source must see or it would be woken for them forever.
    if (ready > 0 && !fds_.empty()) poll(fds_.data(), fds_.size(), 0);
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
