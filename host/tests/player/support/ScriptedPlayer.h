#pragma once

#include "ChildProcess.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quillo::player::testing {

// A scripted MPRIS player (test data scripted_player.py, python3-dbus) owning
// org.mpris.MediaPlayer2.NAME on the session bus of the moment: it publishes whatever it is
// told, wrong types and all. Ended by its pid when destroyed.
class ScriptedPlayer {
public:
    // Starts it with the properties ({"PlaybackStatus": typed("s", "Playing"), ...}) and waits
    // until it owns its name.
    static std::optional<ScriptedPlayer> start(const std::string& name,
                                               const nlohmann::json& properties = nlohmann::json::object());

    // Sends one command (described in the script) and waits until it has been carried out.
    bool send(const nlohmann::json& command);
    // Stores the properties ({"Rate": typed("d", 1.0), ...}); with `emit`, announces them
    // with PropertiesChanged.
    bool set(const nlohmann::json& properties, bool emit = true);
    // Sends Seeked with the position.
    bool seeked(long long microseconds);
    // Ends it now, as a player that quits.
    void quit() { process_.terminate(); }

private:
    explicit ScriptedPlayer(ChildProcess process) : process_(std::move(process)) {}
    ChildProcess process_;
};

// A value of the given D-Bus signature for the script: typed("s", "Playing"),
// typed("as", {"A", "B"}), typed("a{sv}", {{"xesam:title", typed("s", "T")}}).
nlohmann::json typed(const std::string& signature, nlohmann::json payload);

// The properties of a player that is in `status` ("Playing", "Paused") at the position, at rate
// 1, with the Metadata value unless it is null.
nlohmann::json playerState(const std::string& status, long long positionMicroseconds,
                           const nlohmann::json& metadata = nullptr);

// The Metadata value of a well-formed track.
nlohmann::json metadata(const std::string& title, const std::string& artist, long long lengthMicroseconds,
                        const std::string& trackId = "/track/1");

}  // namespace quillo::player::testing
