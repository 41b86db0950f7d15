#pragma once

#include "platform/net/URLLoader.h"

#include <memory>

namespace quillo {

// While alive, every request a blocking load is about to send is handed to the activity
// observer, and the end of every load (blocking or a connection's) to the outcome observer, on
// the loading thread. Watches nest: each one alive sees every load of the process (the window
// runs two lookups at once), and none is called any more once its destructor has returned.
// An observer must not start a blocking load itself.
class LoadWatch {
public:
    explicit LoadWatch(platform::URLLoader::ActivityObserver activity,
                       platform::URLLoader::OutcomeObserver outcome = nullptr);
    ~LoadWatch();
    LoadWatch(const LoadWatch&) = delete;
    LoadWatch& operator=(const LoadWatch&) = delete;

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
};

}  // namespace quillo
