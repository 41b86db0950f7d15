/*
 * Saves one text out of an answered lyrics search, either to a named file or to the lyrics cache.
 * The text is chosen first, and nothing is written unless there is one. Both steps report failure
 * through the same error string, which save() prints on standard error before it returns false.
 */
#include "cli/plugins/FoundLyricsSave.h"

#include "lyrics/sources/LyricsCache.h"
#include "platform/file/FileReplace.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <iostream>

namespace quillo::cli {
namespace {

// Writes the text to the file, or without one to the track's file in the cache.
bool writeText(const std::string& text, const std::optional<std::string>& file, const lyrics::LyricsCache& cache,
               const lyrics::TrackInfo& track, std::string& error) {
    // The cache fills in error itself; replaceFile instead returns the problem, where no value
    // means success, so its result is turned round below.
    if (!file) return cache.write(track, text, error);
    const auto problem = platform::replaceFile(*file, text, platform::WhenMissing::create);
    if (problem) error = *problem;
    return !problem;
}

}  // namespace

std::optional<std::string> FoundLyricsSave::chosenText(const FinderLookup::Answer& result,
                                                       std::optional<unsigned> pick, std::string& error) {
    // Without a pick the song's own lyrics are taken, even when candidates exist. An empty text
    // still counts as a text, so an instrumental song is saved as an empty one.
    if (!pick) {
        if (!result.lyricsText) error = "no lyrics were found for the song (--pick N keeps a candidate's)";
        return result.lyricsText;
    }
    // Zero must be refused before the subtraction below, since an unsigned 0 - 1 would wrap to a
    // huge index. With 3 candidates, 3 reads index 2 and 4 is an error.
    if (*pick < 1 || *pick > result.candidates.size()) {
        error = "there is no candidate " + std::to_string(*pick) + " (the search gave " +
                std::to_string(result.candidates.size()) + ")";
        return std::nullopt;
    }
    const auto& candidate = result.candidates[*pick - 1];
    const auto lyrics = candidate ? candidate->lyrics() : nullptr;
    auto text = lyrics ? lyrics->absoluteString() : std::nullopt;
    if (!text) error = "candidate " + std::to_string(*pick) + " has no lyrics text";
    return text;
}

bool FoundLyricsSave::save(const FinderLookup::Answer& result, const std::string& title, const std::string& artist,
                           std::optional<unsigned> pick, const std::optional<std::string>& file) {
    std::string error;
    const auto text = chosenText(result, pick, error);
    if (!text) {
        std::cerr << "quillo find: nothing saved: " << error << '\n';
        return false;
    }
    lyrics::TrackInfo track;
    track.title = title;
    // With no artist given the list stays empty and does not hold one empty name.
    if (!artist.empty()) track.artists = {artist};
    const lyrics::LyricsCache cache(lyrics::LyricsCache::standardDirectory());
    // Used for the closing message; the write itself works from file or track.
    const std::string path = file ? *file : cache.fileFor(track).value_or(std::filesystem::path()).string();
    if (!writeText(*text, file, cache, track, error)) {
        std::cerr << "quillo find: nothing saved: " << error << '\n';
        return false;
    }
    std::cerr << "saved the lyrics to " << path << '\n';
    return true;
}

}  // namespace quillo::cli
