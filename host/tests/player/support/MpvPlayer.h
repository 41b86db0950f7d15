#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillo::player::testing {

// A real mpv publishing itself over MPRIS (mpv-mpris) on the session bus of the moment,
// playing files without video or sound. The first one owns org.mpris.MediaPlayer2.mpv, later
// ones org.mpris.MediaPlayer2.mpv.instancePID. Ended by its pid when destroyed.
class MpvPlayer {
public:
    static constexpr const char* mprisScript = "/usr/lib/mpv-mpris/mpris.so";

    // Starts it on `files` with the extra options (e.g. "--pause", "--loop-playlist").
    static std::optional<MpvPlayer> start(const std::vector<std::string>& files,
                                          const std::vector<std::string>& options = {});
    // Starts it as users do, idle on a playlist of the files (written beside the first) with its
    // control socket there too, and the plug-in loaded twice, as it is from the system's scripts
    // and from --script: every signal comes twice, under both its names (mpv and
    // mpv.instancePID) of one connection.
    static std::optional<MpvPlayer> startPlaylist(const std::vector<std::filesystem::path>& files,
                                                  const std::vector<std::string>& options = {});

    pid_t pid() const { return process_.pid(); }
    // Its player name when it is not the first mpv on the bus.
    std::string instanceName() const { return "mpv.instance" + std::to_string(pid()); }
    // Waits until it answers on the bus under its instance name; whether it did in time.
    bool waitOnTheBus() const;
    // Ends it now, as a user quitting it.
    void quit() { process_.terminate(); }

private:
    explicit MpvPlayer(ChildProcess process) : process_(std::move(process)) {}
    ChildProcess process_;
};

// Runs `playerctl --player NAME ARGUMENTS...` (e.g. "pause", "position 2") and waits for it;
// true when it succeeded.
bool playerctl(const std::string& player, const std::vector<std::string>& arguments);

}  // namespace quillo::player::testing
