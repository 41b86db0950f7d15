#pragma once

#include "fetch/FetchTally.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace quillo::cli {

// The progress line of `quillo fetch` on a terminal: done/total, what was found, the rate, the
// time left and the file at hand, drawn in place at most ten times a second; other lines are
// printed above it.
class FetchProgress {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto interval = std::chrono::milliseconds(100);

    // `total` tracks to do (0 when not known).
    explicit FetchProgress(size_t total) : total_(total) {}

    // Draws the line anew unless it was drawn less than `interval` ago.
    void update(const fetch::FetchTally& tally, const std::filesystem::path& current);
    // When a line held back by update() is due.
    Clock::time_point nextDue() const { return drawn_ + interval; }
    // Prints the line of text above the progress line.
    void above(const std::string& line);
    // Takes the progress line off the screen.
    void clear();

private:
    std::string text(const fetch::FetchTally& tally, const std::filesystem::path& current, Clock::time_point now) const;

    size_t total_;
    Clock::time_point drawn_{};
    std::string shown_;
};

}  // namespace quillo::cli
