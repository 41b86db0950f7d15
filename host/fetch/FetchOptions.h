#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillo::fetch {

// What one run of `quillo fetch` is asked to do.
struct FetchOptions {
    // Which lyrics a track already has that make it skipped: synced ones (an .lrc file, LRC
    // text in its tags), any (plain text too), or none (every track is looked up).
    enum class Skip { synced, any, none };

    std::vector<std::filesystem::path> folders;
    bool followLinks = false;
    Skip skip = Skip::synced;
    bool retry = false;  // ask again for tracks the finders missed lately
    std::vector<std::string> sources = {"cache", "lrclib", "mercury"};
    size_t jobs = 2;  // lookups under way at once
    bool overwrite = false;
    bool plain = false;   // keep plain lyrics as STEM.txt
    bool embed = false;   // write the lyrics into the audio file's tags instead of a file beside it
    bool dryRun = false;  // look up, write nothing into the library
    std::optional<std::filesystem::path> into;  // the same tree of files under this folder
};

}  // namespace quillo::fetch
