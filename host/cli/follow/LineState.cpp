/*
 * Takes a snapshot of the follower at one moment, so that a row is built from plain values and
 * need not ask the follower again. The track, its source, the player's status and the position are
 * copied first; the position then picks the line, whose texts are cleaned for a terminal. The
 * accessors work on the copy alone.
 */
#include "cli/follow/LineState.h"

#include "follow/TrackFollower.h"
#include "player/MprisPlayer.h"
#include "terminal/TerminalText.h"
#include "trv/TRVLyricsTuple.h"

namespace quillo::cli {
namespace {

LineState::Playback playbackOf(const player::MprisPlayer* player) {
    using Status = player::PlaybackStatus;
    // No player is kept apart from a stopped one: only the stopped state keeps the line from being
    // looked up.
    if (!player) return LineState::Playback::none;
    switch (player->status()) {
    case Status::playing: return LineState::Playback::playing;
    case Status::paused: return LineState::Playback::paused;
    case Status::stopped: break;
    }
    return LineState::Playback::stopped;
}

// The line as a bar shows it: its texts without controls; a blank line (the lyrics' " ") empty.
LyricsView::Line shown(LyricsView::Line line) {
    // A blank line stays a line with its own time rather than becoming none, so moving onto it
    // still counts as a change for the printer and clears the bar.
    if (TRVLyricsTuple::trimmedPart(line.text).empty()) {
        line.text.clear();
        line.lines.clear();
        return line;
    }
    line.text = TerminalText::shown(line.text);
    for (auto& each : line.lines) each = TerminalText::shown(each);
    for (auto& word : line.words) word.text = TerminalText::shown(word.text);
    return line;
}

}  // namespace

LineState LineState::of(const follow::TrackFollower& follower, std::chrono::steady_clock::time_point now) {
    LineState state;
    const auto& track = follower.track();
    const auto& found = follower.found();
    state.trackId = track.trackId;
    state.title = TerminalText::shown(track.title);
    state.artist = TerminalText::shown(track.artist());
    state.source = found ? found->source : "";
    state.playback = playbackOf(follower.player());
    state.position = follower.position(now);
    const LyricsStatus status = follower.status();
    state.instrumental = status.kind == LyricsStatus::Kind::instrumental;
    state.looking = status.stillLooking;
    if (state.playback != Playback::stopped) {
        // Asked with the position stored above, not with a second reading, so the line and the
        // time in one row belong together.
        if (auto line = follower.lineAt(state.position)) state.line = shown(std::move(*line));
    }
    return state;
}

const std::string& LineState::text() const {
    // The result is a reference, so the fallbacks must outlive the call; otherwise it points into
    // this state and lasts no longer than it.
    static const std::string none, wordless = "instrumental";
    // A line with text wins even on a track marked instrumental; the word only fills in for a
    // missing or blank line.
    if (instrumental && (!line || line->text.empty())) return wordless;
    return line ? line->text : none;
}

std::string_view LineState::word(Playback playback) {
    switch (playback) {
    case Playback::playing: return "playing";
    case Playback::paused: return "paused";
    case Playback::stopped: return "stopped";
    case Playback::none: break;
    }
    return "none";
}

}  // namespace quillo::cli
