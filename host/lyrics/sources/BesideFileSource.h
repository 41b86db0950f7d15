#pragma once

#include "lyrics/sources/LyricsSource.h"

namespace quillo::lyrics {

// An LRC file beside a local track: same folder, same base name, ".lrc" (or ".LRC", ".Lrc").
class BesideFileSource : public LyricsSource {
public:
    std::string_view name() const override { return "file"; }
    std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) override;
};

}  // namespace quillo::lyrics
