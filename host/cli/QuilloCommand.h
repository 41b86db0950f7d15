#pragma once

#include "cli/Command.h"

namespace quillo::cli {

// The main of each program: parses the command line, applies the global options, runs the
// chosen command and returns the process's exit code: the command's own, 0 for --help and
// --version, 2 for a usage error. The program holds `lrc` and the commands MAKE answers for (none
// when null); it runs another command's program in its place (CommandProgram).
int run(int argc, char** argv, MakeCommand* make);

}  // namespace quillo::cli
