/*
 * Builds the command lines of two programs and runs them: mpv stays alive as a child process owned
 * by the returned object, while playerctl is waited for and judged by its exit code.
 */
#include "MpvPlayer.h"

namespace quillo::player::testing {

std::optional<MpvPlayer> MpvPlayer::start(const std::vector<std::string>& files, const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"mpv", "--no-config", std::string("--script=") + mprisScript, "--no-video",
                                          "--ao=null", "--really-quiet", "--no-terminal"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // Ends the options, so that a file name starting with a dash is still taken as a file.
    arguments.push_back("--");
    arguments.insert(arguments.end(), files.begin(), files.end());
    auto process = ChildProcess::start(arguments);
    if (!process) return std::nullopt;
    return MpvPlayer(std::move(*process));
}

bool playerctl(const std::string& player, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"playerctl", "--player", player};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command) == 0;
}

}  // namespace quillo::player::testing
