/*
 * Installs the build into a temporary prefix that lives as long as its object, and runs
 * command-line tools for it and for the tests, collecting what they print.
 */
#include "InstalledTree.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;
using quillo::player::testing::ChildProcess;

InstalledTree::InstalledTree() {
    std::string name = (fs::temp_directory_path() / "quillo-install-XXXXXX").string();
    // mkdtemp() replaces the X's in the string itself, so from here on name is the folder made.
    if (::mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "no temporary folder";
        return;
    }
    const ToolRun install = runTool({QUILLO_CMAKE_COMMAND, "--install", QUILLO_BUILD_DIR, "--prefix", name});
    if (install.exitCode != 0) {
        ADD_FAILURE() << "cmake --install: " << install.output;
        fs::remove_all(name);
        return;
    }
    prefix_ = name;
}

InstalledTree::~InstalledTree() {
    if (!prefix_.empty()) fs::remove_all(prefix_);
}

ToolRun runTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    // The second "sh" becomes $0 and what follows becomes "$@", so the arguments arrive unsplit.
    // env sets the variables before it starts the program, and exec leaves no shell in between.
    std::vector<std::string> line = {"sh", "-c", "exec \"$@\" 2>&1", "sh", "env"};
    line.insert(line.end(), environment.begin(), environment.end());
    line.insert(line.end(), arguments.begin(), arguments.end());
    auto child = ChildProcess::start(line, ChildProcess::Pipes::inputAndOutput);
    // A child that did not start gives the exit code -1 and no output.
    if (!child) return {};
    ToolRun run;
    while (const auto read = child->readLine()) run.output += *read + "\n";
    run.exitCode = child->wait();
    return run;
}
