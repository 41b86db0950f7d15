#pragma once

#include "fetch/FetchOptions.h"
#include "fetch/LibraryTrack.h"
#include "fetch/LyricsFilePlace.h"
#include "lyrics/sources/LyricsCache.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillo::fetch {

// Which tracks a run passes over: those with the lyrics --skip names already (a file beside the
// track or in the --into tree, or text in its tags), those known to be instrumental, and those
// every finder in use missed within missesHeld (unless --retry).
class SkipCheck {
public:
    static constexpr std::chrono::hours missesHeld{24 * 7};

    SkipCheck(const FetchOptions& options, lyrics::LyricsCache cache);

    // Why the track is not to be looked up; none when it is.
    std::optional<std::string> reason(const LibraryTrack& track, const LyricsFilePlace& place) const;

private:
    std::optional<std::string> lyricsThere(const LibraryTrack& track, const LyricsFilePlace& place) const;
    bool missedByEveryFinder(const LibraryTrack& track) const;

    FetchOptions::Skip skip_;
    bool retry_;
    std::vector<std::string> finders_;  // the finder sources in use
    lyrics::LyricsCache cache_;
};

}  // namespace quillo::fetch
