#pragma once

namespace quillo::cli {

// Parses the command line, runs the chosen command and returns the process's exit code.
int run(int argc, char** argv);

}  // namespace quillo::cli
