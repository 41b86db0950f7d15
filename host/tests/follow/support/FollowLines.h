#pragma once

#include "ChildProcess.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillo::player::testing {

// `quillo follow --line --json` (or another shape of --line) run for a test as a user runs it,
// its standard error kept in a file: the rows it prints, read as they come.
class FollowLines {
public:
    using json = nlohmann::json;

    // Starts it with the options after `follow --line` and the shape (`--json` unless told), its
    // standard error into `errorFile`.
    static std::optional<FollowLines> start(const std::vector<std::string>& options, std::filesystem::path errorFile,
                                            const std::vector<std::string>& shape = {"--json"});

    // The next row that `wanted` takes; every row passed over goes to `passed`. None when no such
    // row came within `patience` or the output ended.
    std::optional<json> rowWhere(const std::function<bool(const json&)>& wanted, std::vector<json>* passed = nullptr,
                                 std::chrono::milliseconds patience = std::chrono::seconds(30));
    std::optional<json> rowWithText(const std::string& text);
    std::optional<json> rowOfTitle(const std::string& title, std::vector<json>* passed = nullptr);
    // What it wrote to standard error so far.
    std::string errors() const;

    ChildProcess& process() { return process_; }

private:
    FollowLines(ChildProcess process, std::filesystem::path errorFile)
        : process_(std::move(process)), errorFile_(std::move(errorFile)) {}

    ChildProcess process_;
    std::filesystem::path errorFile_;
};

// LRC text of `lines` lines half a second apart from 0.5 s (five at least: the parser wants nine
// tags), the first saying `first` (where they came from), the others "line 2", "line 3", ...
std::string lrcSaying(const std::string& first, int lines = 5);

}  // namespace quillo::player::testing
