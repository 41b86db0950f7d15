#pragma once

#include <optional>
#include <string>

// What a publish sends to the open lyrics database: the track and its lyrics, synced and plain.
struct LrclibPublication {
    std::string trackName, artistName, albumName;
    double duration = 0;  // seconds
    std::string syncedLyrics;
    std::string plainLyrics;  // the lines of the synced ones, in time order, without their times

    // The publication of LRC text; none when the text gives no timed lines.
    static std::optional<LrclibPublication> of(const std::string& lrcText, std::string title, std::string artist,
                                               std::string album, double duration);

    // {"trackName", "artistName", "albumName", "duration", "plainLyrics", "syncedLyrics"}.
    std::string body() const;
};
