#pragma once

#include "player/MprisPlayer.h"
#include "player/PlayerChanges.h"
#include "player/SignalBacklog.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct sd_bus_message sd_bus_message;

namespace platform {
class RunLoop;
}

namespace quillo::player {

class BusConnection;
class BusRequests;
class SenderMatches;

struct PlayerModelOptions {
    // The player to follow, matched as `playerctl -p` does ("mpv", "mpv.instance42"); empty: any.
    std::string player;
    // How often the followed player's position is read again while it plays, for the drift of its
    // clock and a seek it never tells of; every signal of it is followed by a reading anyway.
    std::chrono::milliseconds positionRefresh{15000};
};

// What became of an OpenUri call.
struct OpenUriResult {
    bool opened = false;
    std::string message;  // why not, for the user; empty when opened
};

// The MPRIS players on the session bus and the one followed: it finds them, follows their
// properties and signals, and chooses the one that plays (or the one asked for). Everything
// happens on the thread of the run loop it was made on, which serves its bus connection.
class PlayerModel {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the session bus and starts looking for players; the loop must be this
    // thread's. None when there is no session bus, and `error` says why.
    static std::unique_ptr<PlayerModel> connect(std::shared_ptr<platform::RunLoop> loop, PlayerModelOptions options,
                                                std::string& error);
    ~PlayerModel();
    PlayerModel(const PlayerModel&) = delete;
    PlayerModel& operator=(const PlayerModel&) = delete;

    // Told what changed, on the loop's thread, once per batch of bus messages, never from inside
    // another of the model's calls. The listener may destroy the model.
    void setListener(std::function<void(const PlayerChanges&)> listener) { listener_ = std::move(listener); }

    // The player followed, or null when none is there (yet). Valid until the next notice.
    const MprisPlayer* player() const { return chosen_; }
    // Its position now, in seconds; 0 without a player.
    double position(Clock::time_point now = Clock::now()) const;
    // False once the session bus went away; no player is followed then.
    bool isConnected() const { return connected_; }
    // Whether every player on the bus has answered its first reading (or failed it), the bus
    // having listed them: until then "no player" may only mean "not heard from yet".
    bool hasHeardFromAll() const;
    // Every player on the bus, followed or not, in the order they appeared; those whose
    // properties have not come yet are not known (MprisPlayer::isKnown). Valid until the next notice.
    std::vector<const MprisPlayer*> players() const;

    // Asks the followed player to open `uri` (OpenUri). `done` is told the outcome once, on
    // the loop's thread, later: not when no player is followed, the call cannot be sent, the
    // player answers with an error or does not answer in time. It is not told when the model
    // is destroyed first.
    void openUri(const std::string& uri, std::function<void(const OpenUriResult&)> done);

private:
    PlayerModel(std::shared_ptr<platform::RunLoop> loop, PlayerModelOptions options,
                std::shared_ptr<BusConnection> connection);
    bool start();
    void onNames(sd_bus_message* reply);
    void onNameOwnerChanged(sd_bus_message* signal);
    void onPropertiesChanged(sd_bus_message* signal);
    void onSeeked(sd_bus_message* signal);
    bool heldBack(const MprisPlayer& player, sd_bus_message* signal);
    void readHeld();
    void readProperties(MprisPlayer& player, sd_bus_message* signal);
    void readSeeked(MprisPlayer& player, sd_bus_message* signal);
    void discover(const std::string& busName, const std::string& owner);
    void hear(MprisPlayer& player, const std::string& owner);
    void hearAgain();
    void forget(const std::string& busName);
    void readAll(const std::string& busName);
    void askOwner(const std::string& busName);
    void retryRead(const std::string& busName);
    std::optional<Clock::time_point> readAgain();
    void readPosition(const std::string& busName);
    void took(const MprisPlayer& player, const PlayerChanges& changes);
    void choose();
    void afterDispatch();
    std::optional<Clock::time_point> refreshPosition();
    void noticeLostBus();
    void tell();
    MprisPlayer* named(const std::string& busName);
    bool ownedBy(const std::string& owner) const;
    MprisPlayer* signedBy(sd_bus_message* signal);

    std::shared_ptr<platform::RunLoop> loop_;
    PlayerModelOptions options_;
    std::shared_ptr<BusConnection> connection_;
    std::unique_ptr<BusRequests> requests_;  // goes before the connection
    std::unique_ptr<SenderMatches> matches_;  // goes before the requests
    std::vector<std::unique_ptr<MprisPlayer>> players_;
    struct ReadRetry {
        std::string busName;
        Clock::time_point due;
        Clock::duration delay;
    };
    std::vector<ReadRetry> retries_;  // players whose GetAll failed, to be asked again
    SignalBacklog backlog_;  // signals of players not followed, read at the end of a dispatch
    const MprisPlayer* chosen_ = nullptr;
    bool connected_ = true;
    bool namesListed_ = false;
    uint64_t order_ = 0;
    Clock::time_point positionAsked_{};
    PlayerChanges pending_;
    std::vector<std::function<void()>> notices_;
    std::function<void(const PlayerChanges&)> listener_;
};

}  // namespace quillo::player
