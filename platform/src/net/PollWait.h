#pragma once

#include "platform/net/PollSource.h"

#include <chrono>
#include <memory>
#include <vector>

namespace platform {

// One wait of a RunLoop as its poll sources asked for it: their descriptors, which entries
// belong to which source, and the time by which the wait must end.
class PollWait {
public:
    using Sources = std::vector<std::shared_ptr<PollSource>>;

    // Asks each source to prepare; the wait ends by `deadline` or earlier if a source says so.
    PollWait(const Sources& sources, std::chrono::steady_clock::time_point deadline);

    std::chrono::steady_clock::time_point wakeBy() const { return wakeBy_; }
    // Waits up to `timeout` milliseconds for the sources' descriptors or the loop's wake
    // descriptor, which it drains, and fills in what happened on the sources' ones.
    void poll(int wakeFd, int timeout);
    // Hands each source its entries, skipping those no longer in `watched` (looked up afresh
    // before each call, since a dispatch may remove sources).
    void dispatch(const Sources& watched) const;

private:
    struct Entry {
        std::shared_ptr<PollSource> source;  // kept alive until its dispatch has returned
        size_t begin;
        size_t end;
    };
    std::vector<Entry> entries_;
    std::vector<pollfd> fds_;
    std::chrono::steady_clock::time_point wakeBy_;
};

}  // namespace platform
