/*
 * Keeps the lyrics records in memory, first those from the embedded file and then the published
 * ones, and finds them by id, by matching fields or by words. Beside its JSON, an entry holds the
 * normalised track, artist and album, and queries are normalised the same way before they are
 * compared. Lookups scan in insertion order and return copies made under the lock, so callers can
 * use them while other threads add records.
 */
#include "LrclibCatalogue.h"

#include "EmbeddedData.h"
#include "LrclibNames.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sample_site {
namespace {

constexpr double kDurationTolerance = 2.0;

std::vector<std::string> wordsOf(std::string_view normalised) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(normalised)};
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Whether every word of the query is one of the words of the field.
bool holdsWords(const std::string& field, const std::optional<std::string>& query) {
    if (!query) return true;
    const std::vector<std::string> have = wordsOf(field);
    // Whole words count, in whatever order: for the field "after the storm" the query "storm
    // after" matches and "stor" does not. The field must be normalised already. A query without
    // words matches.
    for (const std::string& word : wordsOf(LrclibNames::normalise(*query))) {
        if (std::find(have.begin(), have.end(), word) == have.end()) return false;
    }
    return true;
}

std::string textOf(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

LrclibCatalogue::LrclibCatalogue() {
    const auto data = nlohmann::json::parse(embeddedFile("lrclib/records.json"));
    // Inserting without the lock is fine here, as no other thread can hold the object during
    // construction.
    for (const auto& record : data.at("records")) insert(record);
}

void LrclibCatalogue::insert(nlohmann::json record) {
    // Keeps nextId_ above the ids seen so far: after records 3 and 7 it is at least 8. A record
    // without an integer id makes this throw.
    nextId_ = std::max(nextId_, record.at("id").get<int64_t>() + 1);
    Entry entry{record, LrclibNames::normalise(textOf(record, "trackName")),
                LrclibNames::normalise(textOf(record, "artistName")), LrclibNames::normalise(textOf(record, "albumName"))};
    entries_.push_back(std::move(entry));
}

void LrclibCatalogue::add(nlohmann::json record) {
    std::lock_guard lock(mutex_);
    // Replaces an id the record may bring along. Choosing the id and advancing nextId_ in insert
    // share one lock, so two concurrent adds cannot get the same id; insert itself takes no lock.
    record["id"] = nextId_;
    insert(std::move(record));
}

std::optional<nlohmann::json> LrclibCatalogue::get(const Get& query) const {
    const std::string track = LrclibNames::normalise(query.track);
    const std::string artist = LrclibNames::normalise(query.artist);
    const std::optional<std::string> album =
        query.album ? std::optional(LrclibNames::normalise(*query.album)) : std::nullopt;
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        if (entry.track != track || entry.artist != artist || (album && entry.album != *album)) continue;
        const double duration = entry.record.at("duration").get<double>();
        // The tolerance is inclusive: a record of 200 seconds answers queries from 198 to 202. One
        // outside it is skipped and the scan goes on, so a later version of the same song can
        // match.
        if (query.duration && std::abs(duration - *query.duration) > kDurationTolerance) continue;
        return entry.record;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> LrclibCatalogue::byId(int64_t id) const {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        if (entry.record.at("id").get<int64_t>() == id) return entry.record;
    }
    return std::nullopt;
}

bool LrclibCatalogue::matches(const Entry& entry, const Search& query) {
    // q overrides the separate fields, and its words may be spread over them, say one in the track
    // and one in the artist.
    if (query.q) return holdsWords(entry.track + " " + entry.artist + " " + entry.album, query.q);
    return holdsWords(entry.track, query.track) && holdsWords(entry.artist, query.artist) &&
           holdsWords(entry.album, query.album);
}

std::vector<nlohmann::json> LrclibCatalogue::search(const Search& query, size_t limit) const {
    std::vector<nlohmann::json> found;
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        // Checked before adding, so a limit of 0 gives an empty list.
        if (found.size() == limit) break;
        if (matches(entry, query)) found.push_back(entry.record);
    }
    return found;
}

}  // namespace sample_site
