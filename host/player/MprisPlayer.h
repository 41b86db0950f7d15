#pragma once

#include "player/PlaybackStatus.h"
#include "player/PlayerChanges.h"
#include "player/PlayerClock.h"
#include "player/PlayerProperties.h"
#include "player/PlayerTrack.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quillo::player {

// One MPRIS player on the bus, as far as its replies and signals have told.
class MprisPlayer {
public:
    using Clock = std::chrono::steady_clock;

    // `busName` is a player's ("org.mpris.MediaPlayer2.NAME").
    explicit MprisPlayer(std::string busName);

    const std::string& busName() const { return busName_; }
    // The player's name in its bus name, e.g. "mpv" or "mpv.instance42".
    const std::string& name() const { return name_; }
    // The unique name of its connection (":1.42"), which signs its signals; empty until known.
    const std::string& owner() const { return owner_; }
    void setOwner(std::string owner) { owner_ = std::move(owner); }

    // Whether its properties have been read once; until then the rest means nothing.
    bool isKnown() const { return known_; }
    PlaybackStatus status() const { return status_; }
    double rate() const { return clock_.rate(); }
    const PlayerTrack& track() const { return track_; }
    // Its position in seconds at `now`, moved on from the last reading while it plays.
    double positionAt(Clock::time_point now) const { return clock_.positionAt(now); }
    Clock::time_point positionReadAt() const { return clock_.readAt(); }
    // While its track is told by its file name alone (mpv-mpris tells a new file so, and its tags
    // a moment later): until when the tags may still come. None once they came or that moment passed.
    std::optional<Clock::time_point> tagsAwaitedUntil(Clock::time_point now) const;
    // The `order` of the apply in which it last began to play; 0 when it never did.
    uint64_t playingSince() const { return playingSince_; }

    // Takes what a message carried, true at `at`; `order` grows with every call the model makes
    // (for a reply: when it asked). Another track starts at 0 unless the message says where it is.
    // A position asked for before another track began or a seek is old, and left out.
    PlayerChanges apply(const PlayerProperties& properties, Clock::time_point at, uint64_t order);
    // The player said it jumped to `seconds`.
    PlayerChanges seeked(double seconds, Clock::time_point at, uint64_t order);

private:
    PlayerChanges applyMetadata(const PlayerTrack& track, Clock::time_point at, uint64_t order);

    std::string busName_;
    std::string name_;
    std::string owner_;
    bool known_ = false;
    PlaybackStatus status_ = PlaybackStatus::stopped;
    PlayerTrack track_;
    PlayerClock clock_;
    uint64_t playingSince_ = 0;
    uint64_t positionSince_ = 0;  // the order of the last new track or seek
    Clock::time_point trackSince_{};  // when the track began to be told
};

}  // namespace quillo::player
