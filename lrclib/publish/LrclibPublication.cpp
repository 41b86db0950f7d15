/*
 * Builds the JSON a publish sends from LRC text. The text is parsed once, to prove that it holds
 * timed lines and to derive the plain lyrics, while the synced field carries the caller's text
 * unchanged.
 */
#include "LrclibPublication.h"

#include "trv/TRVLyrics.h"
#include "trv/TRVLyricsTuple.h"

#include <nlohmann/json.hpp>

namespace {

// A blank line is one space in the document; in plain lyrics it stays an empty line.
std::string plainOf(const TRVLyrics& lyrics) {
    std::string plain;
    for (const auto& tuple : lyrics.allTuples()) {
        if (!plain.empty()) plain += '\n';
        if (tuple->line() != " ") plain += tuple->line();
    }
    return plain;
}

}  // namespace

std::optional<LrclibPublication> LrclibPublication::of(const std::string& lrcText, std::string title,
                                                       std::string artist, std::string album, double duration) {
    const auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(lrcText);
    // A text that parses but yields no tuples is refused too, so a publication made here has at
    // least one timed line.
    if (!lyrics->parse() || lyrics->allTuples().empty()) return std::nullopt;
    return LrclibPublication{std::move(title), std::move(artist), std::move(album), duration, lrcText, plainOf(*lyrics)};
}

std::string LrclibPublication::body() const {
    // The ordered variant writes the keys in the order given here, not sorted by name.
    return nlohmann::ordered_json{{"trackName", trackName},       {"artistName", artistName},
                                  {"albumName", albumName},       {"duration", duration},
                                  {"plainLyrics", plainLyrics},   {"syncedLyrics", syncedLyrics}}
        .dump();
}
