/*
 * Drives a Python child that acts as the player, with one line of JSON for each command and one
 * line of reply. start() waits for "ready"; set() and seeked() go through send(), which waits for
 * "ok", so commands never overlap and a test can go on as soon as the call returns. The free
 * functions build the typed values that the commands carry.
 */
#include "ScriptedPlayer.h"

namespace quillo::player::testing {
namespace {

// Debian's own, which python3-dbus and python3-gi serve (a python3 earlier in PATH may not).
constexpr const char* debianPython = "/usr/bin/python3";

}  // namespace

std::optional<ScriptedPlayer> ScriptedPlayer::start(const std::string& name, const nlohmann::json& properties) {
    auto process = ChildProcess::start({debianPython, QUILLO_PLAYER_TEST_DATA "/scripted_player.py", name, properties.dump()},
                                       ChildProcess::Pipes::inputAndOutput);
    // With any other first line the child is dropped here, and the caller gets none.
    if (!process || process->readLine() != "ready") return std::nullopt;
    return ScriptedPlayer(std::move(*process));
}

bool ScriptedPlayer::send(const nlohmann::json& command) {
    // dump() without an indent stays on one line, since line breaks inside strings are escaped;
    // the line protocol depends on that.
    return process_.writeLine(command.dump()) && process_.readLine() == "ok";
}

bool ScriptedPlayer::set(const nlohmann::json& properties, bool emit) {
    return send({{"set", properties}, {"emit", emit}});
}

bool ScriptedPlayer::seeked(long long microseconds) { return send({{"seeked", microseconds}}); }

nlohmann::json typed(const std::string& signature, nlohmann::json payload) {
    // The signature travels with the value: typed("s", "Playing") is ["s", "Playing"].
    return nlohmann::json::array({signature, std::move(payload)});
}

nlohmann::json playerState(const std::string& status, long long positionMicroseconds, const nlohmann::json& metadata) {
    nlohmann::json state = {{"PlaybackStatus", typed("s", status)},
                            {"Rate", typed("d", 1.0)},
                            {"Position", typed("x", positionMicroseconds)}};
    // A null leaves the property out altogether instead of publishing an empty one.
    if (!metadata.is_null()) state["Metadata"] = metadata;
    return state;
}

nlohmann::json metadata(const std::string& title, const std::string& artist, long long lengthMicroseconds,
                        const std::string& trackId) {
    return typed("a{sv}", {{"mpris:trackid", typed("o", trackId)},
                           {"xesam:title", typed("s", title)},
                           {"xesam:artist", typed("as", nlohmann::json::array({artist}))},
                           {"mpris:length", typed("x", lengthMicroseconds)}});
}

}  // namespace quillo::player::testing
