#pragma once

#include "desktop/LyricsClock.h"
#include "desktop/PlayerHandOver.h"
#include "follow/TrackFollower.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "player/PlayerModel.h"
#include "plugins/Liveness.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillo::desktop {

// The player that the window follows, as `quillo follow` follows it: the player model, the
// lyrics sources in their order and the track follower that keeps the lyrics, the offset and
// the candidates of the track that plays.
class PlayerFollower {
public:
    // Connects to the session bus and follows the player named (playerctl's -p; empty: the one
    // playing). None, with the reason in `error`, when there is no session bus.
    static std::unique_ptr<PlayerFollower> connect(const std::string& playerName, std::string& error);

    // Told after the player changed, from the run loop (never inside the bus's notice), and
    // when the tracker's lookup of the lyrics has answered.
    void setListener(std::function<void()> changed) { changed_ = std::move(changed); }
    // Told during a lookup each time the lyrics site's search makes progress; the tracker's
    // status then says what it does.
    void setProgressListener(std::function<void()> progressed) { progressed_ = std::move(progressed); }

    player::PlayerModel& model() { return *model_; }
    // Where chart songs go to be played: the followed player, watched until it plays them.
    std::shared_ptr<MprisHandOver> handOver() { return handOver_; }
    follow::TrackFollower& tracker() { return tracker_; }
    // The lyrics' clock now: the player's position with the nudges, running at its rate while it plays.
    LyricsClock clock() const;
    // Asks the lyrics sources of the settings, in their order, from the next track's lookup on.
    void sourcesChanged();
    // The player's name, none when no player is followed.
    std::optional<std::string> playerName() const;

private:
    explicit PlayerFollower(std::unique_ptr<player::PlayerModel> model);

    std::unique_ptr<player::PlayerModel> model_;
    lyrics::LyricsChain chain_;
    lyrics::LyricsKeeper keeper_;
    follow::TrackFollower tracker_;
    std::shared_ptr<MprisHandOver> handOver_;
    std::function<void()> changed_;
    std::function<void()> progressed_;
    bool told_ = false;  // a call of changed_ is posted
    Liveness alive_;  // what posted calls look at
};

}  // namespace quillo::desktop
