#pragma once

#include <string_view>

namespace CLI {
class App;
}

namespace quillo::cli {

// One command of the `quillo` program, e.g. `quillo lrc`. List new ones in CommandPlaces.cpp.
class Command {
public:
    virtual ~Command() = default;

    // Adds the command, its options and arguments to the program; returns the command's App.
    virtual CLI::App* define(CLI::App& program) = 0;

    // Runs the command once the command line has been parsed and the global options applied;
    // returns the process's exit code (2 for a usage error).
    virtual int run() = 0;
};

// How a program of commands (host/programs/quillo-NAME.cpp) makes the commands it holds: a new
// command for each of their names, null for any other name.
using MakeCommand = Command*(std::string_view name);

}  // namespace quillo::cli
