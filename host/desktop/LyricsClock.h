#pragma once

#include <chrono>

namespace quillo::desktop {

// The position the lyrics are shown at: a reading taken at a moment, moved on by the time
// since while running (at the given rate), as a player's clock is.
class LyricsClock {
public:
    using Clock = std::chrono::steady_clock;

    // A clock standing at the position.
    static LyricsClock stoppedAt(double seconds);
    // A clock running from the position now.
    static LyricsClock runningFrom(double seconds, double rate = 1.0);

    double position() const { return positionAt(Clock::now()); }
    double positionAt(Clock::time_point when) const;
    bool running() const { return running_; }
    double rate() const { return running_ ? rate_ : 0.0; }

private:
    LyricsClock(double seconds, Clock::time_point read, bool running, double rate)
        : seconds_(seconds), read_(read), running_(running), rate_(rate) {}

    double seconds_;
    Clock::time_point read_;
    bool running_;
    double rate_;
};

}  // namespace quillo::desktop
