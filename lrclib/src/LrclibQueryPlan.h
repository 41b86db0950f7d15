#pragma once

#include "LrclibVariants.h"

#include <optional>
#include <string>
#include <vector>

// The requests of one track's lookup, in the order they are tried until one finds lyrics:
// /api/get with the names (the album when known, the duration when it is within 1 to 3600 s,
// as whole seconds), /api/search by track and artist, /api/search?q=ARTIST TITLE, then
// /api/search by track and artist for each of LrclibVariants' variants. A title without an
// artist is searched by the title alone, without the get, which needs an artist.
class LrclibQueryPlan {
public:
    struct Query {
        std::string pathAndQuery;   // "/api/get?track_name=...", every field fully percent-escaped
        bool single = false;        // /api/get: one record, or 404
        LrclibVariants::Names names;  // the names asked, which the ranking compares with
    };

    // duration: the track's, in seconds (0: unknown).
    LrclibQueryPlan(const LrclibVariants::Names& names, const std::optional<std::string>& album, double duration);

    const std::vector<Query>& queries() const { return queries_; }

    // Every byte outside RFC 3986's unreserved set escaped as %XX.
    static std::string escaped(std::string_view text);

private:
    std::vector<Query> queries_;
};
