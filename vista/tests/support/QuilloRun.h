#pragma once

#include <string>
#include <vector>

// The `quillo` program's command line run in this process, as main() runs it, with the built
// plug-ins and what it writes to standard output and standard error caught.
struct QuilloRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    static QuilloRun run(std::vector<std::string> arguments);
};
