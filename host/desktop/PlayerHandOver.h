#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillo::player {
class PlayerModel;
}

namespace quillo::desktop {

// Where the window sends a song to be played: the player, asked to open the address (MPRIS
// OpenUri).
class PlayerHandOver {
public:
    // Told once, on the window's thread: none when the player took the address, else why not,
    // in words for the user.
    using Done = std::function<void(const std::optional<std::string>& refused)>;

    virtual ~PlayerHandOver() = default;
    virtual void openUri(const std::string& uri, Done done) = 0;
};

// No player to hand over to: refuses every address at once.
class NoPlayer : public PlayerHandOver {
public:
    void openUri(const std::string&, Done done) override { done("no player"); }
};

// The player that the model follows, when there is one.
class MprisHandOver : public PlayerHandOver {
public:
    // The model must outlive this object.
    explicit MprisHandOver(player::PlayerModel& model) : model_(model) {}
    void openUri(const std::string& uri, Done done) override;

private:
    player::PlayerModel& model_;
};

}  // namespace quillo::desktop
