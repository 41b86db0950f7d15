#pragma once

#include "view/LyricsView.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::follow {
class TrackFollower;
}

namespace quillo::cli {

// What a status bar's line shows of the followed track at a moment, its texts made fit to
// print: the one source of every shape `follow --line` prints.
struct LineState {
    enum class Playback { none, playing, paused, stopped };  // none: no player followed

    std::string trackId;
    std::string title;
    std::string artist;
    std::string source;  // where the lyrics came from; empty without
    Playback playback = Playback::none;
    // The line sung: none before the first, without timed lyrics, and while the player is
    // stopped (whatever it still tells of its last track); a blank line has no text.
    std::optional<LyricsView::Line> line;
    double position = 0;  // the player's, in seconds
    bool instrumental = false;  // the track has no words: the text says "instrumental"
    // Lyrics without timing shown for now, while later sources are asked for timed ones.
    bool looking = false;

    static LineState of(const follow::TrackFollower& follower, std::chrono::steady_clock::time_point now);

    // The line's text, "instrumental" for a track without words, or empty.
    const std::string& text() const;
    // "playing", "paused", "stopped" or "none".
    static std::string_view word(Playback playback);
};

}  // namespace quillo::cli
