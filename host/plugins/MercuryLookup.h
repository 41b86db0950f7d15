#pragma once

#include "plugins/FindingOwner.h"
#include "plugins/LookupStatus.h"
#include "trv/TRVSong.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TRVFinding;

namespace quillo {

// Lyrics lookups through the Mercury plug-in: find() on the plug-in, then the main run loop runs
// until the owner has both answers, since the plug-in answers its owner through that loop. Main
// thread only.
class MercuryLookup {
public:
    // One line of progress for the user: "searching Mercury for ...", "downloading candidate 2: URL".
    using Progress = std::function<void(const std::string& line)>;

    struct Result {
        LookupStatus status = LookupStatus::notStarted;  // answered: both answers came
        std::optional<std::string> failure;  // unreachable: why the search request got no response
        std::optional<std::string> lyricsText;  // the text found for the song itself
        TRVSongList candidates;                 // songs whose lyrics parsed, in page order
    };

    // Loads Mercury.plugin from the plug-in directories (see --plugins); none, with the reason
    // in `error`, when it cannot be loaded or is no lyrics finder.
    static std::optional<MercuryLookup> open(std::string& error);

    // Searches the song and waits for the answers at most `limit`, which ends the plug-in's
    // downloads too; answers that come later are a time-out.
    Result find(const std::string& title, const std::string& artist, std::chrono::seconds limit);
    // The same for a song with more of its fields (album, duration), as a player describes it.
    Result find(const std::shared_ptr<TRVSong>& song, std::chrono::seconds limit);

    // Where find() tells its progress: on the thread that called it, while it waits. Standard
    // error until set (what `quillo find` shows); nowhere when set to none.
    void setProgress(Progress progress);

private:
    MercuryLookup(std::shared_ptr<FindingOwner> owner, std::shared_ptr<TRVFinding> finder);

    std::shared_ptr<FindingOwner> owner_;
    std::shared_ptr<TRVFinding> finder_;
    Progress progress_;
};

}  // namespace quillo
