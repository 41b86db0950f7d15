#include "player/MprisPlayer.h"

#include "player/PlayerName.h"

namespace quillo::player {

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
    if (properties.position && order >= positionSince_) {
        clock_.correct(*properties.position, at);
        changes.position = true;
    }
    known_ = true;
    return changes;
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
    } else if (track != track_) {
        changes.metadata = true;
    }
    track_ = track;
    clock_.setLength(track_.length);
    return changes;
}

}  // namespace quillo::player
