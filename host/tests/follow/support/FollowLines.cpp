#include "FollowLines.h"

#include <fstream>
#include <sstream>

namespace quillo::player::testing {

std::optional<FollowLines> FollowLines::start(const std::vector<std::string>& options, std::filesystem::path errorFile) {
    std::vector<std::string> arguments = {QUILLO_EXECUTABLE, "--no-greetings", "follow", "--line", "--json"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    auto child = ChildProcess::start(arguments, ChildProcess::Pipes::inputAndOutput, errorFile);
    if (!child) return std::nullopt;
    return FollowLines(std::move(*child), std::move(errorFile));
}

std::optional<FollowLines::json> FollowLines::rowWhere(const std::function<bool(const json&)>& wanted,
                                                       std::vector<json>* passed) {
    while (auto line = process_.readLine()) {
        json row = json::parse(*line);
        if (wanted(row)) return row;
        if (passed) passed->push_back(row);
    }
    return std::nullopt;
}

std::optional<FollowLines::json> FollowLines::rowWithText(const std::string& text) {
    return rowWhere([&](const json& row) { return row["text"] == text; });
}

std::optional<FollowLines::json> FollowLines::rowOfTitle(const std::string& title, std::vector<json>* passed) {
    return rowWhere([&](const json& row) { return row["title"] == title; }, passed);
}

std::string FollowLines::errors() const {
    std::ifstream in(errorFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace quillo::player::testing
