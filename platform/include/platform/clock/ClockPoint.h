#pragma once

#include <compare>

namespace platform {

// A point on the lyrics clock (minutes:seconds.fraction). Only four things are ever done with
// one: read it from text (see ClockFormatter), move it by seconds, take the difference of two
// in seconds, and compare two.
class ClockPoint {
public:
    // The clock zero, the point that "00:00.00" reads as.
    static ClockPoint zero() { return ClockPoint(0.0); }

    // The point the given number of seconds after the clock zero (negative: before it).
    static ClockPoint atSeconds(double seconds) { return ClockPoint(seconds); }

    // This point moved by the given seconds; a negative number moves it earlier.
    ClockPoint advanced(double seconds) const { return ClockPoint(seconds_ + seconds); }

    // Seconds from `earlier` to this point (negative when this point lies before it).
    double secondsSince(ClockPoint earlier) const { return seconds_ - earlier.seconds_; }

    // Seconds from the clock zero.
    double seconds() const { return seconds_; }

    auto operator<=>(const ClockPoint&) const = default;

private:
    explicit ClockPoint(double seconds) : seconds_(seconds) {}
    double seconds_;
};

}  // namespace platform
