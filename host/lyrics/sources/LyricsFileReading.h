#pragma once

#include "lyrics/sources/FoundLyrics.h"
#include "lyrics/sources/LyricsLookup.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace quillo::lyrics {

// Reads an LRC file that a source found: a regular file of at most LrcText::maxBytes, text in one
// of TextFile's encodings, with timed lines. Anything else is skipped with a note in the lookup
// (a missing file silently).
class LyricsFileReading {
public:
    // The lyrics of the file, named after the source; `own`: saved back into it (else the cache).
    static std::optional<FoundLyrics> read(std::string_view source, const std::filesystem::path& path, bool own,
                                           LyricsLookup& lookup);
};

}  // namespace quillo::lyrics
