/*
 * Keeps one reading of the position with the time it was taken, and works out the present one on
 * demand. A change of play state or rate first re-bases that reading, so time already passed still
 * counts at the old state and speed.
 */
#include "player/PlayerClock.h"

#include <algorithm>
#include <cmath>

namespace quillo::player {

void PlayerClock::read(double seconds, Clock::time_point at) {
    base_ = bounded(seconds);
    at_ = at;
}

void PlayerClock::correct(double seconds, Clock::time_point at) {
    constexpr double smallCorrection = 0.25;
    const double running = positionAt(at);
    // With the clock running at 10.2 s, a reading of 10.0 lags by 0.2 and 10.2 stays; one of 9.9
    // lags by 0.3 and is taken, as is one ahead.
    const bool slightlyBehind = playing_ && seconds < running && running - seconds <= smallCorrection;
    read(slightlyBehind ? running : seconds, at);
}

void PlayerClock::setPlaying(bool playing, Clock::time_point at) {
    read(positionAt(at), at);
    playing_ = playing;
}

void PlayerClock::setRate(double rate, Clock::time_point at) {
    if (!std::isfinite(rate) || rate <= 0) return;
    read(positionAt(at), at);
    rate_ = rate;
}

void PlayerClock::setLength(std::optional<double> length) {
    length_ = length && std::isfinite(*length) && *length > 0 ? length : std::nullopt;
}

double PlayerClock::positionAt(Clock::time_point now) const {
    if (!playing_) return bounded(base_);
    // A reading taken after `now` (a caller's older time point) moves nothing.
    const double elapsed = std::max(0.0, std::chrono::duration<double>(now - at_).count());
    return bounded(base_ + elapsed * rate_);
}

double PlayerClock::bounded(double seconds) const {
    if (!(seconds > 0)) return 0;  // also not a number
    return length_ ? std::min(seconds, *length_) : seconds;
}

}  // namespace quillo::player
