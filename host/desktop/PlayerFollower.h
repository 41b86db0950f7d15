#pragma once

#include "desktop/LyricsClock.h"
#include "player/PlayerModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillo::desktop {

// The player that the window follows: its track, and a lyrics clock that reads its position,
// state and rate, told after every change on the bus.
class PlayerFollower {
public:
    // Told when another track plays, or none (no player left).
    using TrackChanged = std::function<void(const player::PlayerTrack* track)>;
    // Told after every change, with the clock that the lyrics follow now.
    using ClockChanged = std::function<void(const LyricsClock& clock)>;

    // Connects to the session bus and follows the player named (playerctl's -p; empty: the one
    // playing). None, with the reason in `error`, when there is no session bus.
    static std::unique_ptr<PlayerFollower> connect(const std::string& playerName, std::string& error);

    void setListeners(TrackChanged track, ClockChanged clock);
    player::PlayerModel& model() { return *model_; }
    // The followed player's clock now: running at its rate while it plays, else standing.
    LyricsClock clock() const;
    // The player's name, none when no player is followed.
    std::optional<std::string> playerName() const;

private:
    explicit PlayerFollower(std::unique_ptr<player::PlayerModel> model) : model_(std::move(model)) {}
    void changed(const player::PlayerChanges& changes);

    std::unique_ptr<player::PlayerModel> model_;
    TrackChanged trackChanged_;
    ClockChanged clockChanged_;
};

}  // namespace quillo::desktop
