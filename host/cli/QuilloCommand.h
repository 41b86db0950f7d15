#pragma once

namespace quillo::cli {

// Parses the command line, applies the global options, runs the chosen command and returns the
// process's exit code: the command's own, 0 for --help and --version, 2 for a usage error.
int run(int argc, char** argv);

}  // namespace quillo::cli
