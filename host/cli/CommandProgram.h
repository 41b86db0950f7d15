#pragma once

#include "cli/CommandPlaces.h"

namespace quillo::cli {

// Runs the program of a command that the running program does not hold, in its place (exec, as
// git runs git-remote-http): the same process, arguments and environment, the program's path
// as its name.
class CommandProgram {
public:
    // Returns only when it cannot be run: then 1, after saying so ("... is missing, so the
    // command COMMAND is not installed", or why it could not be run).
    static int run(const CommandPlaces::Place& place, int argc, char** argv);
};

}  // namespace quillo::cli
