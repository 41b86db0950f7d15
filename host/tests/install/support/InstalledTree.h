#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The build installed with `cmake --install` into a new temporary prefix, removed with this
// object; an empty prefix (and a test failure) when the install failed.
class InstalledTree {
public:
    InstalledTree();
    ~InstalledTree();
    InstalledTree(const InstalledTree&) = delete;
    InstalledTree& operator=(const InstalledTree&) = delete;

    const std::filesystem::path& prefix() const { return prefix_; }

private:
    std::filesystem::path prefix_;
};

// What a program printed (standard output and error together) and how it ended.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Runs `arguments` (found on PATH) with the NAME=VALUE entries added to the environment, its
// standard input empty, and waits for it.
ToolRun runTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
