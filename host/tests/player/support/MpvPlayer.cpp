/*
 * Builds mpv command lines and runs them as child processes, and uses playerctl to command a
 * player or to see whether it is on the bus yet. The playlist variant only writes its list and
 * adds options, then goes through the plain start.
 */
#include "MpvPlayer.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace quillo::player::testing {

std::optional<MpvPlayer> MpvPlayer::start(const std::vector<std::string>& files, const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"mpv", "--no-config", std::string("--script=") + mprisScript, "--no-video",
                                          "--ao=null", "--really-quiet", "--no-terminal"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // Ends the options, so a file name beginning with a dash is still taken as a file.
    arguments.push_back("--");
    arguments.insert(arguments.end(), files.begin(), files.end());
    auto process = ChildProcess::start(arguments);
    if (!process) return std::nullopt;
    return MpvPlayer(std::move(*process));
}

std::optional<MpvPlayer> MpvPlayer::startPlaylist(const std::vector<std::filesystem::path>& files,
                                                  const std::vector<std::string>& options) {
    if (files.empty()) return std::nullopt;
    const auto folder = files.front().parent_path();
    std::ofstream list(folder / "list.m3u");
    for (const auto& file : files) list << file.string() << '\n';
    // Closed before the check, so that a failure to flush the last lines shows up too and mpv is
    // not given a truncated list.
    list.close();
    if (!list) return std::nullopt;
    // start() adds the same script option itself, which is what loads the plug-in a second time.
    std::vector<std::string> arguments = {std::string("--script=") + mprisScript,
                                          "--input-ipc-server=" + (folder / "mpv.socket").string(), "--idle=yes",
                                          "--playlist=" + (folder / "list.m3u").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return start({}, arguments);
}

bool MpvPlayer::waitOnTheBus() const {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Each try runs playerctl to its end, and the clock is looked at only after a failed one, so
    // there is at least one try and the last may finish a little past the ten seconds.
    while (!playerctl(instanceName(), {"status"})) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);  // nothing to wait on: the bus tells no one
    }
    return true;
}

bool playerctl(const std::string& player, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"playerctl", "--player", player};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command) == 0;
}

}  // namespace quillo::player::testing
