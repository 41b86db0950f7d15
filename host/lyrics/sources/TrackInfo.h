#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillo::lyrics {

// One track as a player describes it (the MPRIS metadata): what the lyrics sources look up.
// Empty texts and a zero length stand for what the player did not say.
struct TrackInfo {
    std::string title;                   // xesam:title
    std::vector<std::string> artists;    // xesam:artist, in the player's order
    std::string album;                   // xesam:album
    std::string url;                     // xesam:url as given, e.g. "file:///music/a%20b.mp3"
    std::chrono::microseconds length{0};  // mpris:length
    std::string trackId;                 // mpris:trackid
    std::optional<std::string> asText;   // xesam:asText: the player's own lyrics, if any

    // The artists joined with ", ": the artist of the song looked up and of its cache file.
    std::string artist() const {
        std::string joined;
        for (const std::string& name : artists) {
            if (name.empty()) continue;
            if (!joined.empty()) joined += ", ";
            joined += name;
        }
        return joined;
    }
};

}  // namespace quillo::lyrics
