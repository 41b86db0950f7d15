#pragma once

#include "plugins/RecommenderLookup.h"

#include <chrono>
#include <memory>

class TRVSong;

namespace quillo::cli {

// How a command waits for the charts and addresses of a recommender: it starts the lookup,
// telling its progress on standard error, and runs the run loop until the answer or the time
// limit (then the lookup is cancelled). Main thread only.
class RecommenderWait {
public:
    using Clock = RecommenderLookup::Clock;
    struct Charts {
        RecommenderLookup::Charts charts;  // notStarted when the plug-in did not start
        bool artworks = false;             // the walk ended in time, its photos set
    };

    // The charts by the deadline, and with `artworks` the end of the artwork walk by then too.
    static Charts charts(RecommenderLookup& lookup, Clock::time_point deadline, bool artworks);
    // The song's playable address within the limit.
    static RecommenderLookup::Address url(RecommenderLookup& lookup, const std::shared_ptr<const TRVSong>& song,
                                          std::chrono::seconds limit);
};

}  // namespace quillo::cli
