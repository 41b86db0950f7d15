#pragma once

#include "lyrics/sources/FoundLyrics.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/TrackInfo.h"

namespace quillo::lyrics {

// The offset a user saved for lyrics that have no file of their own to keep it in (a player's
// text, a tag's): LyricsKeeper wrote their text with that offset into the track's cache file.
class SavedOffset {
public:
    // When the track's cache file holds the found lyrics with an offset set, the found lyrics
    // become that text, offset and all; else they stay as they are.
    static void take(FoundLyrics& found, const LyricsCache& cache, const TrackInfo& track);
};

}  // namespace quillo::lyrics
