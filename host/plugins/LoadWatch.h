#pragma once

#include "platform/net/URLLoader.h"

namespace quillo {

// While alive, every request a blocking load is about to send is handed to the observer, on
// the loading thread (URLLoader's activity observer, which is process-wide).
class LoadWatch {
public:
    explicit LoadWatch(platform::URLLoader::ActivityObserver observer);
    ~LoadWatch();
    LoadWatch(const LoadWatch&) = delete;
    LoadWatch& operator=(const LoadWatch&) = delete;
};

}  // namespace quillo
