#pragma once

#include <functional>
#include <memory>

namespace platform {

// While alive, every blocking load on the thread that made it looks at the check before it
// sends and every few milliseconds while it waits, and ends as failed ("cancelled") once the
// check holds: a lookup cancelled while its plug-in is inside a blocking load ends that load at
// once, instead of when its own time-out runs out. Several may be alive on one thread; any one
// that holds ends the load. Made and dropped on one thread; the check runs on it.
class LoadAbort {
public:
    explicit LoadAbort(std::function<bool()> check);
    ~LoadAbort();
    LoadAbort(const LoadAbort&) = delete;
    LoadAbort& operator=(const LoadAbort&) = delete;

    // Whether a check alive on this thread holds.
    static bool holds();
    // Whether any check is alive on this thread.
    static bool watched();

private:
    std::shared_ptr<std::function<bool()>> check_;
};

}  // namespace platform
