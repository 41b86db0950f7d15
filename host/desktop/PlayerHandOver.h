#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillo::player {
class MprisPlayer;
class PlayerModel;
}

namespace quillo::desktop {

// Where the window sends a song to be played: the player, asked to open the address (MPRIS
// OpenUri).
class PlayerHandOver {
public:
    // Told once, on the window's thread: none when the player plays the address, else why not,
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

// The player that the model follows, when there is one. Its taking the address is not
// enough: the song counts as handed over once the player plays that address, opened (mpv tells
// the address first, with the last track's status, and opens it after), which it is given a few
// seconds to do. A player that stops or moves on once it told the address could not play it.
class MprisHandOver : public PlayerHandOver {
public:
    // The model must outlive this object; noticed() is called after each change of the model.
    explicit MprisHandOver(player::PlayerModel& model) : model_(model) {}
    ~MprisHandOver() override;
    MprisHandOver(const MprisHandOver&) = delete;
    MprisHandOver& operator=(const MprisHandOver&) = delete;

    void openUri(const std::string& uri, Done done) override;
    void noticed();

    static constexpr unsigned startSeconds = 4;

private:
    void taken(const std::string& uri, Done done);
    void finish(const std::optional<std::string>& refused);
    std::optional<std::string> refusal(const player::MprisPlayer& player);
    bool plays(const player::MprisPlayer& player) const;
    static int late(void* self);

    player::PlayerModel& model_;
    std::string waitingFor_;  // the address asked for, until the player plays it or is late
    bool told_ = false;           // the player has told the address as its track
    bool stoppedBefore_ = false;  // stopped when it took the address, so a stop says nothing
    Done done_;
    unsigned timeoutId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the model's late answer
};

}  // namespace quillo::desktop
