#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillo::player {

// The track a player says it plays (its MPRIS Metadata). Every field may be missing: players
// leave out what they do not know, and what came with the wrong type counts as missing.
struct PlayerTrack {
    std::string trackId;               // mpris:trackid
    std::string title;                 // xesam:title
    std::vector<std::string> artists;  // xesam:artist
    std::string album;                 // xesam:album
    std::string url;                   // xesam:url
    std::optional<double> length;      // mpris:length in seconds; none when unknown or 0
    std::optional<std::string> asText; // xesam:asText: the player's own lyrics, when it has them

    // The artists joined with ", ".
    std::string artistText() const;
    // Whether `other` is the same track, perhaps with other details (a later xesam:asText, a
    // length found out): the same track id, address, title and artists. A stream whose title
    // changes plays another song; some players reuse a track id for a new file. A title that was
    // only the file's name (mpv-mpris tells a new file so, its tags a moment later) may change.
    bool isSameTrackAs(const PlayerTrack& other) const;

    // Whether the title is only the address's file name and no artist is told: the tags not read yet.
    bool hasFileNameForTitle() const;

    bool operator==(const PlayerTrack&) const = default;
};

}  // namespace quillo::player
