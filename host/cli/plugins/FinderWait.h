#pragma once

#include "plugins/FinderLookup.h"

#include <chrono>
#include <memory>

namespace quillo::cli {

// How a command waits for a lyrics search: it starts it, telling the progress on standard
// error, and runs the run loop until the answer or the time limit (then the search is
// cancelled). Main thread only.
class FinderWait {
public:
    // notStarted when the plug-in did not start the search.
    static FinderLookup::Answer answer(FinderLookup& lookup, const std::shared_ptr<TRVSong>& song,
                                       std::chrono::seconds limit);
};

}  // namespace quillo::cli
