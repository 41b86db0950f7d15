#pragma once

#include "platform/net/URLLoader.h"

#include <chrono>

namespace quillo {

// While alive, every blocking load, on any thread and in any plug-in, ends by the deadline, or
// by an earlier one already set (URLLoader's deadline, which is process-wide): a command's time
// limit reaches the loads the plug-ins make inside their callbacks and on their own threads.
// Going, it puts back the deadline it found.
class LoadDeadline {
public:
    explicit LoadDeadline(std::chrono::steady_clock::time_point deadline);
    ~LoadDeadline();
    LoadDeadline(const LoadDeadline&) = delete;
    LoadDeadline& operator=(const LoadDeadline&) = delete;

private:
    const platform::URLLoader::Deadline previous_;
};

}  // namespace quillo
