#pragma once

#include "lyrics/sources/TrackInfo.h"

#include <chrono>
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
    // fails; the old file is then as it was. What killed writes left behind goes (CacheLeftovers).
    bool write(const TrackInfo& track, const std::string& text, std::string& error) const;

    // How long a finder's answer that it has nothing for a track holds: the track is not asked
    // about again meanwhile.
    static constexpr std::chrono::hours missKept{24};
    // Notes that the finder source (its name, "lrclib") found nothing for the track: an empty
    // file beside the track's lyrics file, named after the source ("ARTIST - TITLE.lrclib.miss").
    bool rememberMiss(const TrackInfo& track, const std::string& source, std::string& error) const;
    // Whether the source found nothing for the track less than `within` ago.
    bool hasRecentMiss(const TrackInfo& track, const std::string& source,
                       std::chrono::hours within = missKept) const;
    // Removes the note that the source found nothing for the track, if there is one.
    void forgetMiss(const TrackInfo& track, const std::string& source) const;

    // Notes that a finder said the track has no words ("ARTIST - TITLE.instrumental", empty),
    // so that it is not looked up again.
    bool rememberInstrumental(const TrackInfo& track, std::string& error) const;
    // Whether that was noted.
    bool knowsInstrumental(const TrackInfo& track) const;

private:
    std::optional<std::filesystem::path> missFileFor(const TrackInfo& track, const std::string& source) const;
    std::optional<std::filesystem::path> markFileFor(const TrackInfo& track, const std::string& extension) const;
    bool writeFile(const std::filesystem::path& file, const std::string& text, std::string& error) const;

    std::filesystem::path directory_;
};

}  // namespace quillo::lyrics
