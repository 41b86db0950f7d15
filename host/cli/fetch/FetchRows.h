#pragma once

#include "fetch/TrackOutcome.h"

#include <string>

namespace quillo::cli {

// How `quillo fetch` tells a track's row: a line of text, or one JSON object on one line.
class FetchRows {
public:
    // "saved  FILE -> FILE.lrc (lrclib)", "skipped  FILE: REASON", with the title and artist
    // when the file's name told them.
    static std::string line(const fetch::TrackOutcome& row);
    // {"file", "title", "artist", "album", "duration", "namedFromFile", "result", "source",
    // "written", "reason"}; null for no source or nothing written.
    static std::string json(const fetch::TrackOutcome& row);
};

}  // namespace quillo::cli
