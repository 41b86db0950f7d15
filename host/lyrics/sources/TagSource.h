#pragma once

#include "lyrics/sources/LyricsSource.h"

namespace quillo::lyrics {

// Lyrics in a local track's tags (see TagLyrics), the first text that parses as LRC.
class TagSource : public LyricsSource {
public:
    std::string_view name() const override { return "tags"; }
    std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) override;
};

}  // namespace quillo::lyrics
