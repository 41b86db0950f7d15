#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::fetch {

// What became of one track of the library: the row a run reports for it.
struct TrackOutcome {
    enum class Result { saved, embedded, skipped, missed, instrumental, failed };
    // What the lyrics found were, for the tally; none when nothing was found.
    enum class Found { none, synced, plain, instrumental };

    std::filesystem::path file;
    std::string title;
    std::string artist;
    std::string album;
    double duration = 0;         // seconds
    bool namedFromFile = false;  // title or artist read from the file's name
    Result result = Result::failed;
    Found found = Found::none;
    std::string source;  // the lyrics source that gave them ("lrclib", "cache")
    std::optional<std::filesystem::path> written;  // the file written, the track's own when embedded (with --dry-run: that would be)
    std::string reason;

    static std::string_view nameOf(Result result);
};

}  // namespace quillo::fetch
