#pragma once

#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsSource.h"

namespace quillo::lyrics {

// The lyrics kept in the cache for the track's artist and title, or the word kept there that the
// track has none.
class CacheSource : public LyricsSource {
public:
    explicit CacheSource(LyricsCache cache) : cache_(std::move(cache)) {}

    std::string_view name() const override { return "cache"; }
    std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) override;

private:
    LyricsCache cache_;
};

}  // namespace quillo::lyrics
