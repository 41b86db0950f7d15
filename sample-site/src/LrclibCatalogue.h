#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sample_site {

// The records of the open lyrics database's stand-in: those of data/lrclib/records.json and the
// ones published since the site started. Any thread.
class LrclibCatalogue {
public:
    LrclibCatalogue();

    // What /api/get asks: the names equal after normalisation, the album too when given, the
    // duration within 2 s either way when given; of several, the lowest id.
    struct Get {
        std::string track, artist;
        std::optional<std::string> album;
        std::optional<double> duration;
    };
    std::optional<nlohmann::json> get(const Get& query) const;
    std::optional<nlohmann::json> byId(int64_t id) const;

    // What /api/search asks: every word of each given field among the words of that field of
    // the record (q: of its track, artist and album together); at most `limit`, by id.
    struct Search {
        std::optional<std::string> q, track, artist, album;
    };
    std::vector<nlohmann::json> search(const Search& query, size_t limit) const;

    // Adds a published record under the next id.
    void add(nlohmann::json record);

private:
    struct Entry {
        nlohmann::json record;
        std::string track, artist, album;  // normalised
    };
    void insert(nlohmann::json record);
    static bool matches(const Entry& entry, const Search& query);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // by id
    int64_t nextId_ = 1;
};

}  // namespace sample_site
