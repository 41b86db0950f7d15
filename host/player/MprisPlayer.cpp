/*
 * Folds what a player's messages tell into its track, status and clock, and returns what changed.
 * Metadata goes first, since a new track sets the clock to 0 and a position in the same message
 * must then replace that 0. New tracks and seeks store their order in positionSince_, against
 * which later positions are held.
 */
#include "player/MprisPlayer.h"

#include "player/PlayerName.h"

namespace quillo::player {
namespace {

// mpv-mpris tells a new file's tags some milliseconds after its name; a file without tags
// keeps its name for a title.
constexpr auto tagsAwaited = std::chrono::seconds(1);

}  // namespace

MprisPlayer::MprisPlayer(std::string busName)
    : busName_(std::move(busName)), name_(playerNameOf(busName_).value_or(busName_)) {}

PlayerChanges MprisPlayer::apply(const PlayerProperties& properties, Clock::time_point at, uint64_t order) {
    PlayerChanges changes;
    if (properties.metadata) changes |= applyMetadata(*properties.metadata, at, order);
    if (properties.status && *properties.status != status_) {
        status_ = *properties.status;
        clock_.setPlaying(status_ == PlaybackStatus::playing, at);
        if (status_ == PlaybackStatus::playing) playingSince_ = order;
        changes.playback = true;
    }
    if (properties.rate && *properties.rate != clock_.rate()) {
        clock_.setRate(*properties.rate, at);
        changes.playback = true;
    }
    // With a seek at order 9, the reply to a question asked at order 7 is left out; an equal order
    // passes, being the same message.
    if (properties.position && order >= positionSince_) {
        clock_.correct(*properties.position, at);
        changes.position = true;
    }
    // Set last, so that metadata in the first apply counts as a new track even if it equals the
    // empty one.
    known_ = true;
    return changes;
}

std::optional<MprisPlayer::Clock::time_point> MprisPlayer::tagsAwaitedUntil(Clock::time_point now) const {
    const auto until = trackSince_ + tagsAwaited;
    // A track begun at 10.0 s gives 11.0 s when asked at 10.4 s, and none from 11.0 s on.
    if (!track_.hasFileNameForTitle() || now >= until) return std::nullopt;
    return until;
}

PlayerChanges MprisPlayer::seeked(double seconds, Clock::time_point at, uint64_t order) {
    clock_.read(seconds, at);
    positionSince_ = order;
    PlayerChanges changes;
    changes.position = true;
    return changes;
}

PlayerChanges MprisPlayer::applyMetadata(const PlayerTrack& track, Clock::time_point at, uint64_t order) {
    PlayerChanges changes;
    if (!known_ || !track.isSameTrackAs(track_)) {
        changes.track = true;
        changes.position = true;
        clock_.read(0, at);
        positionSince_ = order;
        trackSince_ = at;
    } else if (track != track_) {
        // trackSince_ stays, so changed details do not lengthen the wait for tags.
        changes.metadata = true;
    }
    track_ = track;
    clock_.setLength(track_.length);
    return changes;
}

}  // namespace quillo::player
