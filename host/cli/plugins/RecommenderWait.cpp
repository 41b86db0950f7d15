/*
 * Turns the callback-driven recommender lookup into calls that return only once there is an
 * outcome. A call hands the lookup listeners that write into its own local variables, then runs
 * the current run loop until they are filled or time is up. Progress goes to standard error, and
 * the outcome comes back as a status beside the data.
 */
#include "cli/plugins/RecommenderWait.h"

#include "platform/net/RunLoop.h"
#include "terminal/TerminalText.h"

#include <iostream>
#include <optional>

namespace quillo::cli {
namespace {

// Beyond the lookup's own time limit, which answers by itself: only a loop that never came round
// waits this long.
constexpr std::chrono::seconds kGrace{1};

bool runUntil(const std::function<bool()>& done, RecommenderWait::Clock::time_point deadline) {
    return platform::RunLoop::current()->runUntil(done, deadline);
}

void reportRegion(const std::string& name) {
    std::cerr << "reading the chart of " << TerminalText::shown(name) << " ..." << std::endl;
}

void reportArtistPage(size_t number, size_t count, const std::string& address) {
    std::cerr << "artwork " << number << " of " << count << ": " << TerminalText::shown(address) << std::endl;
}

}  // namespace

RecommenderWait::Charts RecommenderWait::charts(RecommenderLookup& lookup, Clock::time_point deadline, bool artworks) {
    Charts got;
    std::optional<RecommenderLookup::Charts> heard;
    bool walked = false;
    RecommenderLookup::ChartsListener listener{reportRegion,
                                               [&heard](RecommenderLookup::Charts charts) { heard = std::move(charts); },
                                               reportArtistPage, [&walked] { walked = true; }};
    // The lookup gets only what is left of the caller's deadline: with 60 s allowed and 2 s
    // already spent, it is given 58 s.
    if (!lookup.charts(deadline - Clock::now(), std::move(listener))) {
        got.charts.status = LookupStatus::notStarted;
        return got;
    }
    if (!runUntil([&heard] { return heard.has_value(); }, deadline + kGrace)) {
        // The listener refers to `heard` on this stack frame, so the lookup has to be cancelled
        // before returning.
        lookup.cancel();
        got.charts.status = LookupStatus::timedOut;
        return got;
    }
    got.charts = std::move(*heard);
    // Without a chart tree there is no artwork to wait for, so `artworks` stays false.
    if (!artworks || !got.charts.root) return got;
    // A walk whose loads the deadline ended hands the tree over just after it, without them.
    got.artworks = runUntil([&walked] { return walked; }, deadline) && Clock::now() <= deadline;
    return got;
}

RecommenderLookup::Address RecommenderWait::url(RecommenderLookup& lookup, const std::shared_ptr<const TRVSong>& song,
                                                std::chrono::seconds limit) {
    // Empty means no answer yet; an answer that found no address still fills it and ends the wait.
    std::optional<RecommenderLookup::Address> heard;
    RecommenderLookup::AddressListener listener{[](const std::string& line) { std::cerr << line << std::endl; },
                                                [&heard](RecommenderLookup::Address address) { heard = std::move(address); }};
    if (!lookup.url(song, limit, std::move(listener))) return {LookupStatus::notStarted, {}, {}, {}};
    if (runUntil([&heard] { return heard.has_value(); }, Clock::now() + limit + kGrace)) return *heard;
    lookup.cancel();
    return {LookupStatus::timedOut, {}, {}, {}};
}

}  // namespace quillo::cli
