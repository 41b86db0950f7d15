#pragma once

#include <chrono>
#include <optional>

namespace quillo::player {

// Where a player is in its track: the last position it reported, moved on at its rate while it
// plays, never before the start nor past the track's length when that is known.
class PlayerClock {
public:
    using Clock = std::chrono::steady_clock;

    // A position the player reported, in seconds, true at `at`. Not a number counts as 0.
    void read(double seconds, Clock::time_point at);
    // A reading of a clock that runs already (a re-read): one up to a quarter of a second behind
    // the running position is the delay of the answer and moves nothing back.
    void correct(double seconds, Clock::time_point at);
    // Playing moves the position on from `at`; pausing or stopping holds it where it is then.
    void setPlaying(bool playing, Clock::time_point at);
    // The speed from `at` on; only a finite rate above 0 is taken (pausing is not a rate).
    void setRate(double rate, Clock::time_point at);
    // The track's length in seconds; none when unknown.
    void setLength(std::optional<double> length);

    double positionAt(Clock::time_point now) const;
    bool isPlaying() const { return playing_; }
    double rate() const { return rate_; }
    // When the last reading (or change of speed) was taken.
    Clock::time_point readAt() const { return at_; }

private:
    double bounded(double seconds) const;

    double base_ = 0;
    Clock::time_point at_{};
    bool playing_ = false;
    double rate_ = 1;
    std::optional<double> length_;
};

}  // namespace quillo::player
