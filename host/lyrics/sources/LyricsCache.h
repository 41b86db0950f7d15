#pragma once

#include "lyrics/sources/TrackInfo.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillo::lyrics {

// The lyrics kept between runs: one UTF-8 LRC file per artist and title in one folder. Nothing
// is ever written outside that folder.
class LyricsCache {
public:
    // $XDG_CACHE_HOME/quillo/lyrics when XDG_CACHE_HOME is an absolute path, else
    // ~/.cache/quillo/lyrics; empty when there is no home folder either.
    static std::filesystem::path standardDirectory();

    explicit LyricsCache(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return directory_; }

    // The track's file in the cache (see CacheFileName); none for a track without a title.
    std::optional<std::filesystem::path> fileFor(const TrackInfo& track) const;

    // Makes the UTF-8 text the track's cached lyrics: written to a new file, flushed and renamed
    // over the old one (a link there is removed, never followed); the folder is made (mode 0700)
    // when missing. False, with the reason in `error`, when the track has no title or a step
    // fails; the old file is then as it was.
    bool write(const TrackInfo& track, const std::string& text, std::string& error) const;

private:
    std::filesystem::path directory_;
};

}  // namespace quillo::lyrics
