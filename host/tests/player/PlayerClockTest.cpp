/*
 * Drives a PlayerClock through short scripts of timed steps and compares the position it gives at
 * one later moment with an exact expected number. Each case starts from a new clock, and run turns
 * each step into one call on it. Times are offsets from the fixed t0, so no real time passes and
 * the speed of the machine plays no part.
 */
#include "player/PlayerClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillo::player {
namespace {

using namespace std::chrono_literals;
using Clock = PlayerClock::Clock;

// Well away from the clock's epoch, so a time point left at its default cannot pass for a step at
// 0s.
const Clock::time_point t0 = Clock::time_point() + 1000s;

struct Step {
    enum Kind { read, correct, play, pause, rate, length } kind;
    Clock::duration at;  // after t0
    double value = 0;    // seconds, rate or length (a length of 0: unknown)
};

struct ClockCase {
    const char* name;
    std::vector<Step> steps;
    Clock::duration askedAt;
    double expected;
};

void run(PlayerClock& clock, const Step& step) {
    switch (step.kind) {
    case Step::read: clock.read(step.value, t0 + step.at); break;
    case Step::correct: clock.correct(step.value, t0 + step.at); break;
    case Step::play: clock.setPlaying(true, t0 + step.at); break;
    case Step::pause: clock.setPlaying(false, t0 + step.at); break;
    case Step::rate: clock.setRate(step.value, t0 + step.at); break;
    // Setting a length takes no time, so the step's own time is ignored here.
    case Step::length: clock.setLength(step.value > 0 ? std::optional(step.value) : std::nullopt); break;
    }
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// For "a rate counts from its change", 2 s at rate 1 give 2, then 4 s at 0.5 give 2 more: 4 in
// all. The re-reads fix a tolerance from both sides: 1.992 against a running 2.01 is 18 ms behind
// and is passed over, while 1.7 against 2 is 300 ms behind and is taken.
const ClockCase cases[] = {
    {"paused holds the reading",          {{Step::read, 0s, 12}},                                     5s,    12},
    {"playing moves on from the reading", {{Step::play, 0s}, {Step::read, 1s, 10}},                   4s,    13},
    {"a pause holds where it got to",     {{Step::play, 0s}, {Step::read, 0s, 10}, {Step::pause, 2s}}, 9s,   12},
    {"playing again moves on from there", {{Step::play, 0s}, {Step::pause, 2s}, {Step::play, 5s}},    6s,    3},
    {"twice the rate, twice the way",     {{Step::play, 0s}, {Step::rate, 0s, 2}},                    3s,    6},
    {"a rate counts from its change",     {{Step::play, 0s}, {Step::rate, 2s, 0.5}},                  6s,    4},
    {"a rate of 0 is no rate",            {{Step::play, 0s}, {Step::rate, 0s, 0}},                    3s,    3},
    {"a negative rate is no rate",        {{Step::play, 0s}, {Step::rate, 0s, -1}},                   3s,    3},
    {"not a number is no rate",           {{Step::play, 0s}, {Step::rate, 0s, nan}},                  3s,    3},
    {"an endless rate is no rate",        {{Step::play, 0s}, {Step::rate, 0s, inf}},                  3s,    3},
    {"a jump back is taken",              {{Step::play, 0s}, {Step::read, 0s, 50}, {Step::read, 1s, 5}}, 2s, 6},
    {"never past the length",             {{Step::length, 0s, 30}, {Step::play, 0s}, {Step::read, 0s, 28}}, 10s, 30},
    {"a reading past the length is held", {{Step::length, 0s, 30}, {Step::read, 0s, 90}},            0s,    30},
    {"an unknown length bounds nothing",  {{Step::length, 0s, 0}, {Step::play, 0s}, {Step::read, 0s, 28}}, 10s, 38},
    {"never before the start",            {{Step::read, 0s, -4}},                                     0s,    0},
    {"not a number reads as the start",   {{Step::read, 0s, nan}},                                    0s,    0},
    // A re-read a little behind the running clock is the time the asking took: kept ahead.
    {"a re-read just behind is no step back", {{Step::play, 0s}, {Step::read, 0s, 2}, {Step::correct, 10ms, 1.992}}, 10ms, 2.01},
    {"a re-read ahead is taken",          {{Step::play, 0s}, {Step::read, 0s, 2}, {Step::correct, 10ms, 2.1}}, 10ms, 2.1},
    {"a re-read far behind is taken",     {{Step::play, 0s}, {Step::read, 0s, 2}, {Step::correct, 0s, 1.7}}, 0s, 1.7},
    {"a re-read while paused is taken",   {{Step::read, 0s, 2}, {Step::correct, 0s, 1.9}},            0s,    1.9},
    {"a time before the reading moves nothing", {{Step::play, 0s}, {Step::read, 5s, 20}},            1s,    20},
};

TEST(PlayerClockTest, PositionFollowsReadingsRateAndPlayback) {
    for (const auto& each : cases) {
        PlayerClock clock;
        // Steps run in the order listed, which need not be the order of their times: the last case
        // reads at 5s and is asked about 1s.
        for (const auto& step : each.steps) run(clock, step);
        // Compares within a few rounding steps, since sums such as 2 + 0.01 need not be exact. A
        // NaN position would fail, as NaN equals nothing.
        EXPECT_DOUBLE_EQ(clock.positionAt(t0 + each.askedAt), each.expected) << each.name;
    }
}

}  // namespace
}  // namespace quillo::player
