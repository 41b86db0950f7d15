#include "cli/CommandProgram.h"

#include "services/ProgramTree.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace quillo::cli {

int CommandProgram::run(const CommandPlaces::Place& place, int argc, char** argv) {
    const std::filesystem::path folder = ProgramTree::partFolder();
    if (folder.empty()) {  // never a program of the current folder
        std::cerr << "quillo: cannot tell where quillo is installed, so cannot run '" << place.name << "'\n";
        return 1;
    }
    std::string path = (folder / place.program).string();
    // Named by its own path, so that the dynamic linker names it in its messages.
    std::vector<char*> arguments{path.data()};
    arguments.insert(arguments.end(), argv + std::min(argc, 1), argv + argc);
    arguments.push_back(nullptr);
    ::execv(path.c_str(), arguments.data());
    const int error = errno;
    std::cerr << "quillo: " << path;
    if (error == ENOENT) {
        std::cerr << " is missing, so the command '" << place.name << "' is not installed\n";
    } else {
        std::cerr << " cannot be run: " << std::strerror(error) << '\n';
    }
    return 1;
}

}  // namespace quillo::cli
