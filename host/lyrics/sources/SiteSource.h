#pragma once

#include "plugins/MercuryLookup.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsSource.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace quillo::lyrics {

// The lyrics site searched with the Mercury plug-in for the track as a song (title, artist,
// album, duration), as `quillo find` searches it. Lyrics found are written to the cache; every
// answer is kept for the run, so a track is searched once. Main thread only: the search runs
// the main run loop until it is answered.
class SiteSource : public LyricsSource {
public:
    // `progress` is told the search's progress lines (none: they go to standard error).
    SiteSource(LyricsCache cache, std::chrono::seconds timeout, MercuryLookup::Progress progress = nullptr);

    std::string_view name() const override { return "site"; }
    std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) override;

private:
    struct Answer {
        std::optional<FoundLyrics> found;
        TRVSongList candidates;
    };

    // The site's answer for the track; none (with the reason in the lookup) when it gave none.
    std::optional<Answer> search(const TrackInfo& track, LyricsLookup& lookup);
    // The answer made from the lyrics found, kept in the cache.
    Answer answerFor(const TrackInfo& track, MercuryLookup::Result result, LyricsLookup& lookup) const;

    LyricsCache cache_;
    std::chrono::seconds timeout_;
    MercuryLookup::Progress progress_;
    std::optional<MercuryLookup> mercury_;
    std::map<std::string, Answer> answers_;  // by track (see trackKey)
};

}  // namespace quillo::lyrics
