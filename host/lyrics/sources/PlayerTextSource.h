#pragma once

#include "lyrics/sources/LyricsSource.h"

namespace quillo::lyrics {

// The player's own lyrics for the track (xesam:asText): timed when they parse as LRC text,
// else kept as plain text without timing.
class PlayerTextSource : public LyricsSource {
public:
    std::string_view name() const override { return "player"; }
    std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) override;
};

}  // namespace quillo::lyrics
