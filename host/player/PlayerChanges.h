#pragma once

namespace quillo::player {

// What changed about the chosen player since the last notice.
struct PlayerChanges {
    bool player = false;    // another player was chosen, or none is left
    bool track = false;     // another track plays
    bool metadata = false;  // the same track with other details (e.g. its xesam:asText came)
    bool playback = false;  // playing, paused or stopped, or the rate
    bool position = false;  // a new reading of the position (a seek, a jump, a re-read)

    bool any() const { return player || track || metadata || playback || position; }
    PlayerChanges& operator|=(const PlayerChanges& other) {
        player |= other.player;
        track |= other.track;
        metadata |= other.metadata;
        playback |= other.playback;
        position |= other.position;
        return *this;
    }
    bool operator==(const PlayerChanges&) const = default;
};

}  // namespace quillo::player
