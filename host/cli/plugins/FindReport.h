#pragma once

#include "plugins/FinderLookup.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace quillo::cli {

// What `quillo find` and `quillo demo` print of a lookup that was answered.
class FindReport {
public:
    // The lyrics found as timed lines under a line naming the song and the source that found
    // them (or a line saying none were), then one entry per candidate: title, artist, download
    // address, the state in words and line count. source: as for json.
    static void printText(const FinderLookup::Answer& result, const std::string& source, const std::string& title,
                          const std::string& artist, std::ostream& out);

    // {"found": text or null, "candidates": [{"name", "artist", "url", "state", "stateKey",
    // "stateReason", "lines"}]}, the lines being each candidate's `tuples` field.
    // source: the finder that answered ("lrclib", "mercury").
    static nlohmann::ordered_json json(const FinderLookup::Answer& result, const std::string& source);
};

}  // namespace quillo::cli
