/*
 * Works out a position on demand from a stored reading, so no timer advances it.
 */
#include "desktop/LyricsClock.h"

namespace quillo::desktop {

LyricsClock LyricsClock::stoppedAt(double seconds) { return LyricsClock(seconds, Clock::now(), false, 0.0); }

LyricsClock LyricsClock::runningFrom(double seconds, double rate) {
    return LyricsClock(seconds, Clock::now(), true, rate);
}

double LyricsClock::positionAt(Clock::time_point when) const {
    if (!running_) return seconds_;
    // A reading of 10 at rate 1.5 gives 13 two seconds later.
    return seconds_ + rate_ * std::chrono::duration<double>(when - read_).count();
}

}  // namespace quillo::desktop
