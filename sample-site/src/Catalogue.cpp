/*
 * Parses the embedded JSON once, on the first call of shared(), into lists of lyrics, artists and
 * songs and a map of areas, and from then on only looks things up. Records name each other by id,
 * and such a link is resolved only at lookup, which gives null for an unknown id. Nothing changes
 * after loading, so the pointers handed out stay valid as long as the catalogue.
 */
#include "Catalogue.h"

#include "EmbeddedData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sample_site {
namespace {

using nlohmann::json;

// A missing key means false, so the data needs to name a quirk only where it applies; a value that
// is not a boolean throws.
bool flag(const json& entry, const char* key) { return entry.value(key, false); }

LyricsVersion lyricsVersionFrom(const json& entry) {
    // The values fill the struct by position. All are strings, so a swapped pair would still
    // compile; keep the order of the declaration. A missing key throws.
    return {entry.at("id"),       entry.at("title"),     entry.at("artist"), entry.at("album"),
            entry.at("uploader"), entry.at("downloads"), entry.at("lrc")};
}

Artist artistFrom(const json& entry) {
    Artist artist{entry.at("id"), entry.at("name"), {}, flag(entry, "withoutImage"), flag(entry, "withoutPage")};
    for (const std::string format : entry.at("photos")) {
        // Any word other than "png" counts as JPEG.
        artist.photos.push_back(format == "png" ? PhotoFormat::Png : PhotoFormat::Jpeg);
    }
    return artist;
}

ChartSong songFrom(const json& entry) {
    return {entry.at("id"),
            entry.at("title"),
            entry.at("artist"),
            entry.at("album"),
            flag(entry, "withoutDownUrl"),
            flag(entry, "withoutSongUrl"),
            flag(entry, "fileDownUrl")};
}

ChartArea areaFrom(int number, const json& entry) {
    return {number, entry.at("name"), entry.at("new"), entry.at("hot"), entry.at("day")};
}

template <typename T>
const T* findById(const std::vector<T>& items, std::string_view id) {
    // A linear search in which the first of two equal ids wins. The result points into the vector,
    // so the vector must not grow once pointers are out.
    auto found = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

const Catalogue& Catalogue::shared() {
    // Initialised once even when several threads arrive together; if loading throws, the next call
    // tries again.
    static const Catalogue catalogue;
    return catalogue;
}

Catalogue::Catalogue() {
    const json data = json::parse(embeddedFile("catalogue.json"));
    for (const json& entry : data.at("lyrics")) {
        lyrics_.push_back(lyricsVersionFrom(entry));
    }
    for (const json& entry : data.at("artists")) {
        artists_.push_back(artistFrom(entry));
    }
    for (const json& entry : data.at("songs")) {
        songs_.push_back(songFrom(entry));
    }
    for (const auto& [number, entry] : data.at("areas").items()) {
        // JSON object keys are text, so "1" becomes area 1; a key that does not start with a
        // number throws.
        areas_[std::stoi(number)] = areaFrom(std::stoi(number), entry);
    }
}

const LyricsVersion* Catalogue::lyricsVersion(std::string_view id) const { return findById(lyrics_, id); }

const Artist* Catalogue::artist(std::string_view id) const { return findById(artists_, id); }

const ChartSong* Catalogue::song(std::string_view id) const { return findById(songs_, id); }

const ChartArea* Catalogue::area(int number) const {
    auto found = areas_.find(number);
    return found == areas_.end() ? nullptr : &found->second;
}

std::vector<const ChartSong*> Catalogue::songsOf(std::string_view artistId) const {
    std::vector<const ChartSong*> songs;
    for (const ChartSong& song : songs_) {
        if (song.artistId == artistId) {
            songs.push_back(&song);
        }
    }
    return songs;
}

}  // namespace sample_site
