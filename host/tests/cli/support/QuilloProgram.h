#pragma once

#include <string>
#include <vector>

// The built `quillo` program run as a user runs it, by default without greeting lines so that
// the output does not depend on the day.
struct QuilloProgram {
    enum class Greetings { off, on };

    int exitCode = -1;
    std::string out;
    std::string err;

    // Runs it with the arguments and the environment of this process plus the given
    // NAME=VALUE entries, and waits for it.
    static QuilloProgram run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                             Greetings greetings = Greetings::off);
};
