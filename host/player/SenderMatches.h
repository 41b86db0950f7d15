#pragma once

#include "player/BusRequests.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillo::player {

// The players' signals asked of the bus, a pair of match rules for each player's connection (its
// unique name). Asked per sender so that a player that floods the bus can be left unheard a
// while: the bus then stops passing its signals on, which reading and dropping them here cannot
// do (on a machine with few cores, the bus itself is then what falls behind).
class SenderMatches {
public:
    using Clock = std::chrono::steady_clock;

    // `propertiesChanged` gets the senders' PropertiesChanged of the player interface,
    // `seeked` their Seeked.
    SenderMatches(BusRequests& requests, BusRequests::Handler propertiesChanged, BusRequests::Handler seeked);
    ~SenderMatches();
    SenderMatches(const SenderMatches&) = delete;
    SenderMatches& operator=(const SenderMatches&) = delete;

    // Listens to the sender from now on, unless it already does or has muted it.
    void listen(const std::string& sender);
    // Stops listening to it until `until`, when unmuteDue() gives it back.
    void mute(const std::string& sender, Clock::time_point until);
    // Listens to it again at once. True when it was muted.
    bool unmute(const std::string& sender);
    // The muted senders whose time is up, listened to again.
    std::vector<std::string> unmuteDue(Clock::time_point now);
    std::optional<Clock::time_point> nextUnmute() const;
    void forget(const std::string& sender);
    void clear();

private:
    struct Sender {
        std::string name;
        BusRequests::Match propertiesChanged = nullptr;
        BusRequests::Match seeked = nullptr;
        std::optional<Clock::time_point> mutedUntil;
    };
    Sender* find(const std::string& sender);
    void match(Sender& sender);
    void unmatch(Sender& sender);

    BusRequests& requests_;
    BusRequests::Handler propertiesChanged_;
    BusRequests::Handler seeked_;
    std::vector<Sender> senders_;
};

}  // namespace quillo::player
