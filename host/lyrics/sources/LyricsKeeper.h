#pragma once

#include "lyrics/sources/FoundLyrics.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/TrackInfo.h"

#include <string>

class TRVSong;

namespace quillo::lyrics {

// Keeps what a user settles on: an offset, or a candidate of the lyrics site. Lyrics are written
// only into their own .lrc file or the cache, never into an audio file or back to a player.
class LyricsKeeper {
public:
    explicit LyricsKeeper(LyricsCache cache) : cache_(std::move(cache)) {}

    // Writes the offset into the lyrics' text as its [offset:] tag, as `quillo lrc --rectify`
    // does: into their own file (atomically, in its encoding) or else into the track's cache
    // file; `found` then holds the text written. False, with the reason in `error` and every
    // file as it was, for plain text without timing or a failed write.
    bool saveOffset(FoundLyrics& found, const TrackInfo& track, double offset, std::string& error) const;

    // Makes the candidate's lyrics the track's cached lyrics; false, with the reason, when it has
    // no text or the write fails.
    bool keepCandidate(const TRVSong& candidate, const TrackInfo& track, std::string& error) const;

private:
    LyricsCache cache_;
};

}  // namespace quillo::lyrics
