#pragma once

#include <algorithm>

namespace platform {

// The longest wait made from other programs' numbers; whoever waits looks again after it.
inline constexpr double longestWaitSeconds = 3600.0;

// A wait in seconds worked out from a rate or a line's time, which other programs give, within
// [0, longestWaitSeconds] (NaN is 0): converting a double beyond an integer's range is undefined
// and in practice waits nothing, so every such wait is bounded before it is made a count.
inline double boundedWait(double seconds) { return seconds > 0.0 ? std::min(seconds, longestWaitSeconds) : 0.0; }

}  // namespace platform
