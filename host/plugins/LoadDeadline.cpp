/*
 * Narrows the process-wide load deadline for a scope; nested objects must end in reverse order,
 * since each restores the value it found.
 */
#include "plugins/LoadDeadline.h"

#include <algorithm>

namespace quillo {

LoadDeadline::LoadDeadline(std::chrono::steady_clock::time_point deadline)
    : previous_(platform::URLLoader::deadline()) {
    // With 10 s left outside and 30 s asked for here, 10 s stays.
    platform::URLLoader::setDeadline(previous_ ? std::min(*previous_, deadline) : deadline);
}

LoadDeadline::~LoadDeadline() { platform::URLLoader::setDeadline(previous_); }

}  // namespace quillo
