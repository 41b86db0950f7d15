#pragma once

#include "lyrics/sources/FoundLyrics.h"
#include "lyrics/sources/LyricsLookup.h"
#include "lyrics/sources/TrackInfo.h"

#include <optional>
#include <string_view>

namespace quillo::lyrics {

// One place lyrics can come from. Sources are asked in order on the host's main thread, each
// only when the ones before gave nothing.
class LyricsSource {
public:
    virtual ~LyricsSource() = default;

    // The name a user selects it by and the view shows: "player", "file", "tags", "cache", "site".
    virtual std::string_view name() const = 0;

    // The track's lyrics from this source, or none. A source that has a reason worth telling for
    // giving nothing (a file skipped, the site unreachable) adds it to the lookup.
    virtual std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) = 0;
};

}  // namespace quillo::lyrics
