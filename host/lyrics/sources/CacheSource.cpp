#include "lyrics/sources/CacheSource.h"

#include "lyrics/sources/LyricsFileReading.h"

namespace quillo::lyrics {

std::optional<FoundLyrics> CacheSource::lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
    const auto file = cache_.fileFor(track);
    if (!file) return std::nullopt;
    auto found = LyricsFileReading::read(name(), *file, false, lookup);
    // Lyrics a user kept stand before the word of a finder that there are none.
    if (!found && cache_.knowsInstrumental(track)) return FoundLyrics::instrumentalTrack(std::string(name()), file->string());
    return found;
}

}  // namespace quillo::lyrics
