#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One record of the open lyrics database as its JSON answers give it.
struct LrclibRecord {
    int64_t id = 0;
    std::string trackName, artistName;
    std::optional<std::string> albumName;
    double duration = 0;  // seconds
    bool instrumental = false;
    std::optional<std::string> plainLyrics, syncedLyrics;

    // Whether there is anything to show: words, timed or not, or the word that there are none.
    bool hasLyrics() const { return instrumental || plainLyrics || syncedLyrics; }

    // The record of a /api/get answer; none when the body is no JSON object of that shape.
    static std::optional<LrclibRecord> fromGet(std::string_view body);
    // The records of a /api/search answer; none when the body is no JSON array of them.
    static std::optional<std::vector<LrclibRecord>> fromSearch(std::string_view body);
    // The message of an error answer ({"statusCode"|"code", "name", "message"}); none without one.
    static std::optional<std::string> errorMessage(std::string_view body);
};
