#pragma once

#include "fetch/TrackOutcome.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace quillo::fetch {

// The counts of a run so far: what was found and what became of the tracks, with the rate.
class FetchTally {
public:
    using Clock = std::chrono::steady_clock;

    explicit FetchTally(Clock::time_point start = Clock::now()) : start_(start) {}

    void add(const TrackOutcome& row);

    size_t done() const { return done_; }
    size_t synced() const { return synced_; }
    size_t plain() const { return plain_; }
    size_t instrumental() const { return instrumental_; }
    size_t missed() const { return missed_; }
    size_t skipped() const { return skipped_; }
    size_t failed() const { return failed_; }
    size_t saved() const { return saved_; }
    size_t embedded() const { return embedded_; }

    // Tracks done a second since the start.
    double rate(Clock::time_point now) const;
    // How long the rest of `total` tracks takes at that rate; none before a rate is known.
    std::optional<std::chrono::seconds> timeLeft(size_t total, Clock::time_point now) const;
    Clock::duration elapsed(Clock::time_point now) const { return now - start_; }

    // "12 tracks: 5 saved (4 synced, 1 plain), 1 instrumental, 2 missed, 3 skipped, 1 failed"; those
    // embedded into their tags follow the saved ("5 saved, 2 embedded (...)") when there are any.
    std::string summary() const;

private:
    Clock::time_point start_;
    size_t done_ = 0, synced_ = 0, plain_ = 0, instrumental_ = 0, missed_ = 0, skipped_ = 0, failed_ = 0, saved_ = 0, embedded_ = 0;
};

}  // namespace quillo::fetch
