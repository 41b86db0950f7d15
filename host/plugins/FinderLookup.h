#pragma once

#include "plugins/LookupStatus.h"
#include "trv/TRVOwner.h"
#include "trv/TRVSong.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TRVFinding;

namespace quillo {

// Lyrics searches through one lyrics finder bundle ("Mercury", "LRCLIB"), one at a time. A
// search is started and answers once, later, on the run loop of the thread that started it; it
// can be cancelled at any moment, which ends the plug-in's requests (also a blocking download
// under way) and silences what the plug-in tells its owner after that. Nothing here runs the
// loop: callers that want to wait run it themselves. Main thread only.
class FinderLookup {
public:
    struct Answer {
        LookupStatus status = LookupStatus::answered;  // answered, unreachable or timedOut
        std::optional<std::string> failure;     // unreachable: why the search request got no response
        std::optional<std::string> lyricsText;  // the text found for the song itself
        TRVSongList candidates;                 // songs whose lyrics parsed, in page order
    };
    struct Listener {
        // Lines for the user: "searching Mercury for ...", "downloading candidate 2: URL". The
        // first comes at once, the others while the plug-in works, also from inside its blocking
        // downloads: there it may cancel the search, but not drop the lookup. None: not told.
        std::function<void(const std::string& line)> progress;
        // The answer, once, from the run loop; the lookup may be dropped or used again in it.
        std::function<void(Answer answer)> answered;
    };

    // Loads the bundle NAME.plugin from the plug-in directories (see --plugins); none, with the
    // reason in `error`, when it cannot be loaded or is no lyrics finder.
    static std::unique_ptr<FinderLookup> open(const std::string& bundle, std::string& error);
    ~FinderLookup();  // cancels
    FinderLookup(const FinderLookup&) = delete;
    FinderLookup& operator=(const FinderLookup&) = delete;

    // The bundle's name, as opened, and the plug-in's name for users.
    const std::string& bundle() const { return bundle_; }
    std::string name() const;

    // Searches the song, first cancelling the search under way. The answer is a time-out when it
    // has not come within `limit`, which ends the plug-in's downloads too. False when the plug-in
    // did not start the search: then nothing is told.
    bool start(const std::shared_ptr<TRVSong>& song, std::chrono::steady_clock::duration limit, Listener listener);
    // Ends the search under way, if any: its requests end and nothing more is told of it.
    void cancel();
    // Whether a search is under way.
    bool busy() const { return search_ != nullptr; }

private:
    class Owner;
    struct Search;
    FinderLookup(std::string bundle, std::shared_ptr<Owner> owner, std::shared_ptr<TRVFinding> finder);

    void answer(const std::shared_ptr<Search>& search, bool timedOut);

    std::string bundle_;
    std::shared_ptr<Owner> owner_;
    std::shared_ptr<TRVFinding> finder_;
    std::shared_ptr<Search> search_;  // the one under way
};

}  // namespace quillo
