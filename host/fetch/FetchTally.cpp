/*
 * Counts finished tracks by what was found and by what became of them, and derives the speed, the
 * time left and a closing line from the counts. The two groups are independent: a row adds one to
 * done_, at most one to the found counts and at most one to the results.
 */
#include "fetch/FetchTally.h"

namespace quillo::fetch {
namespace {

std::string counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void FetchTally::add(const TrackOutcome& row) {
    ++done_;
    using Result = TrackOutcome::Result;
    using Found = TrackOutcome::Found;
    synced_ += row.found == Found::synced;
    plain_ += row.found == Found::plain;
    instrumental_ += row.found == Found::instrumental;
    saved_ += row.result == Result::saved;
    embedded_ += row.result == Result::embedded;
    missed_ += row.result == Result::missed;
    skipped_ += row.result == Result::skipped;
    failed_ += row.result == Result::failed;
}

double FetchTally::rate(Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // No time passed gives 0 instead of a division by zero, which timeLeft() takes as no rate yet.
    return seconds > 0 ? done_ / seconds : 0;
}

std::optional<std::chrono::seconds> FetchTally::timeLeft(size_t total, Clock::time_point now) const {
    const double perSecond = rate(now);
    // Both counts are unsigned, so a total below done_ would wrap to a huge remainder.
    if (done_ == 0 || perSecond <= 0 || total < done_) return std::nullopt;
    // Rounds to the nearest second: 17 tracks left at 2.5 a second take 6.8, and 7.3 is cut to 7.
    return std::chrono::seconds(static_cast<long long>((total - done_) / perSecond + 0.5));
}

std::string FetchTally::summary() const {
    const std::string embedded = embedded_ > 0 ? ", " + std::to_string(embedded_) + " embedded" : "";
    return counted(done_, "track", "tracks") + ": " + std::to_string(saved_) + " saved" + embedded + " (" + std::to_string(synced_) +
           " synced, " + std::to_string(plain_) + " plain found), " + std::to_string(instrumental_) + " instrumental, " +
           std::to_string(missed_) + " missed, " + std::to_string(skipped_) + " skipped, " + std::to_string(failed_) +
           " failed";
}

}  // namespace quillo::fetch
