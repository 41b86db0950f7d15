/*
 * Starts the program as a child process and reads its standard output line by line as JSON, until
 * a row fits the caller's test or time runs out. The lookups by text and by title both go through
 * rowWhere, so rows they pass over are consumed and a later call can't find them. Standard error
 * is read from its file instead, apart from the rows.
 */
#include "FollowLines.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quillo::player::testing {

std::optional<FollowLines> FollowLines::start(const std::vector<std::string>& options, std::filesystem::path errorFile,
                                              const std::vector<std::string>& shape) {
    std::vector<std::string> arguments = {QUILLO_EXECUTABLE, "--no-greetings", "follow", "--line"};
    arguments.insert(arguments.end(), shape.begin(), shape.end());
    arguments.insert(arguments.end(), options.begin(), options.end());
    auto child = ChildProcess::start(arguments, ChildProcess::Pipes::inputAndOutput, errorFile);
    if (!child) return std::nullopt;
    return FollowLines(std::move(*child), std::move(errorFile));
}

std::optional<FollowLines::json> FollowLines::rowWhere(const std::function<bool(const json&)>& wanted,
                                                       std::vector<json>* passed, std::chrono::milliseconds patience) {
    // One deadline covers the whole search, so rows passed over don't extend the patience.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Past the deadline the remaining time would be negative, so it is held at zero.
    while (auto line = process_.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(
               std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero())))) {
        // parse throws on a line that isn't JSON, so this search suits only the JSON shape.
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

std::string lrcSaying(const std::string& first, int lines) {
    std::string text = "[ti:Song]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n";
    char stamp[24];
    for (int i = 1; i <= lines; ++i) {
        // Line i stands at 50 * i centiseconds: the third gives 150, stamped [00:01.50], and the
        // 130th gives 6500, stamped [01:05.00].
        const int centiseconds = 50 * i;
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d.%02d]", centiseconds / 6000, centiseconds / 100 % 60,
                      centiseconds % 100);
        text += stamp + (i == 1 ? first : "line " + std::to_string(i)) + "\n";
    }
    return text;
}

std::string FollowLines::errors() const {
    // Opened afresh on each call, so later calls also see what was written since; a file that
    // can't be opened gives an empty string.
    std::ifstream in(errorFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace quillo::player::testing
