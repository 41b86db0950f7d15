#include "cli/plugins/FinderWait.h"

#include "platform/net/RunLoop.h"

#include <iostream>

namespace quillo::cli {
namespace {

// Beyond the lookup's own time limit, which answers by itself: only a loop that never came round
// waits this long.
constexpr std::chrono::seconds kGrace{1};

}  // namespace

FinderLookup::Answer FinderWait::answer(FinderLookup& lookup, const std::shared_ptr<TRVSong>& song,
                                        std::chrono::seconds limit) {
    std::optional<FinderLookup::Answer> heard;
    FinderLookup::Listener listener{[](const std::string& line) { std::cerr << line << std::endl; },
                                    [&heard](FinderLookup::Answer answer) { heard = std::move(answer); }};
    if (!lookup.start(song, limit, std::move(listener))) return {LookupStatus::notStarted, {}, {}, {}};
    const auto deadline = std::chrono::steady_clock::now() + limit + kGrace;
    if (platform::RunLoop::current()->runUntil([&heard] { return heard.has_value(); }, deadline)) return *heard;
    lookup.cancel();
    return {LookupStatus::timedOut, {}, {}, {}};
}

}  // namespace quillo::cli
