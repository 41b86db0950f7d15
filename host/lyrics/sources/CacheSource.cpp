/*
 * Maps the track to its cache file and leaves the reading, the checks and the notes to
 * LyricsFileReading.
 */
#include "lyrics/sources/CacheSource.h"

#include "lyrics/sources/LyricsFileReading.h"

namespace quillo::lyrics {

std::optional<FoundLyrics> CacheSource::lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
    const auto file = cache_.fileFor(track);
    if (!file) return std::nullopt;
    return LyricsFileReading::read(name(), *file, false, lookup);
}

}  // namespace quillo::lyrics
