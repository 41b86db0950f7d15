/*
 * Joins a track's artists into one text and compares two tracks by identity, leaving album, length
 * and lyrics out.
 */
#include "player/PlayerTrack.h"

namespace quillo::player {

std::string PlayerTrack::artistText() const {
    std::string text;
    for (const auto& artist : artists) {
        // Tests the text, not the position: artists "" and "A" give "A".
        if (!text.empty()) text += ", ";
        text += artist;
    }
    return text;
}

bool PlayerTrack::isSameTrackAs(const PlayerTrack& other) const {
    return trackId == other.trackId && url == other.url && title == other.title && artists == other.artists;
}

}  // namespace quillo::player
