#pragma once

#include "ChildProcess.h"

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

    pid_t pid() const { return process_.pid(); }
    // Its player name when it is not the first mpv on the bus.
    std::string instanceName() const { return "mpv.instance" + std::to_string(pid()); }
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
