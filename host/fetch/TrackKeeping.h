#pragma once

#include "fetch/FetchOptions.h"
#include "fetch/LibraryTrack.h"
#include "fetch/LyricsFilePlace.h"
#include "fetch/TrackOutcome.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsLookup.h"

namespace quillo::fetch {

// What a run keeps of the lyrics the sources gave for a track: synced lyrics as STEM.lrc, plain
// ones as STEM.txt with --plain (with --embed both in the track's tags instead), an instrumental
// track as a note in the cache only; nothing with --dry-run (the row says what would be written).
class TrackKeeping {
public:
    TrackKeeping(const FetchOptions& options, lyrics::LyricsCache cache);

    // The row of a track, with what the tags and the file's name told, and no result yet.
    static TrackOutcome rowOf(const LibraryTrack& track);

    // Keeps what the lookup found, and says what became of the track.
    TrackOutcome keep(const LibraryTrack& track, const LyricsFilePlace& place, const lyrics::LyricsLookup& lookup) const;

private:
    void keepLyrics(TrackOutcome& row, const LibraryTrack& track, const LyricsFilePlace& place,
                    const std::string& text, bool synced) const;
    void keepFile(TrackOutcome& row, const LyricsFilePlace& place, std::string_view extension,
                  const std::string& text) const;
    void keepInTags(TrackOutcome& row, const LibraryTrack& track, const std::string& text, bool synced) const;
    void keepInstrumental(TrackOutcome& row, const LibraryTrack& track) const;
    static void missed(TrackOutcome& row, const lyrics::LyricsLookup& lookup);

    bool overwrite_;
    bool plain_;
    bool embed_;
    bool dryRun_;
    lyrics::LyricsCache cache_;
};

}  // namespace quillo::fetch
