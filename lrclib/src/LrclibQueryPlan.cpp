/*
 * Lays out a lookup's requests as ready paths, from the most exact to the loosest. The constructor
 * does the work once, and the caller walks the finished list in order, so the order of the pushes
 * is the order of preference. Each query carries the names it was built from, for ranking its
 * answer.
 */
#include "LrclibQueryPlan.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kShortestSeconds = 1;
constexpr double kLongestSeconds = 3600;

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string field(const char* name, std::string_view value) {
    return std::string(name) + "=" + LrclibQueryPlan::escaped(value);
}

// A title alone is searched by the title: the server takes track_name without artist_name.
std::string searchByNames(const LrclibVariants::Names& names) {
    const std::string search = "/api/search?" + field("track_name", names.title);
    return names.artist.empty() ? search : search + "&" + field("artist_name", names.artist);
}

std::string words(const LrclibVariants::Names& names) {
    return names.artist.empty() ? names.title : names.artist + " " + names.title;
}

// The server refuses durations outside its range (and 0); one inside stays inside when rounded.
std::optional<long> wholeSeconds(double duration) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // The test precedes the rounding: 0.6 is refused although it would round to 1, and 3599.7
    // becomes 3600.
    if (!(duration >= kShortestSeconds && duration <= kLongestSeconds)) return std::nullopt;
    return std::lround(duration);
}

}  // namespace

std::string LrclibQueryPlan::escaped(std::string_view text) {
    std::string result;
    char hex[4];
    // The unsigned type keeps bytes above 7F from turning negative and printing as more than two
    // digits. A space becomes %20, and "é" in UTF-8 becomes %C3%A9.
    for (const unsigned char c : text) {
        if (isUnreserved(c)) {
            result += char(c);
            continue;
        }
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        result += hex;
    }
    return result;
}

LrclibQueryPlan::LrclibQueryPlan(const LrclibVariants::Names& names, const std::optional<std::string>& album,
                                 double duration) {
    // The server's get needs an artist.
    if (!names.artist.empty()) {
        std::string get = "/api/get?" + field("track_name", names.title) + "&" + field("artist_name", names.artist);
        // An unknown album or duration is left out of the request rather than sent empty or as 0.
        if (album && !album->empty()) get += "&" + field("album_name", *album);
        if (const auto seconds = wholeSeconds(duration)) get += "&duration=" + std::to_string(*seconds);
        queries_.push_back({std::move(get), true, names});
    }
    queries_.push_back({searchByNames(names), false, names});
    queries_.push_back({"/api/search?" + field("q", words(names)), false, names});
    // Variants come last and share the controller's request allowance: with the default of 6 and
    // an artist known, three requests precede them, so at most three variants are asked.
    for (const LrclibVariants::Names& variant : LrclibVariants::of(names)) {
        queries_.push_back({searchByNames(variant), false, variant});
    }
}
