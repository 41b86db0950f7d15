#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::fetch {

// Where a track's lyrics files go: STEM.lrc (synced) and STEM.txt (plain) beside the track, or
// with --into at the same place in a tree of its own (the track's folder below the folder walked,
// under the --into folder).
class LyricsFilePlace {
public:
    // `root` is the folder walked that holds the track.
    LyricsFilePlace(const std::filesystem::path& track, const std::filesystem::path& root,
                    const std::optional<std::filesystem::path>& into);

    // The file for the extension (".lrc", ".txt").
    std::filesystem::path file(std::string_view extension) const;
    // Whether that file is there, beside the track or in the --into tree.
    bool has(std::string_view extension) const;
    // Whether that file is there where it is written.
    bool isWritten(std::string_view extension) const;

    // Writes the UTF-8 text as that file: a new hidden file flushed and renamed into place, its
    // folder made first in the --into tree. An existing file stays unless `overwrite`. None when
    // done; else the reason, with nothing left behind.
    std::optional<std::string> write(std::string_view extension, std::string_view text, bool overwrite) const;

private:
    std::filesystem::path besideTrack_;  // the track's path without its extension
    std::filesystem::path stem_;         // where the files go, without their extension
};

}  // namespace quillo::fetch
