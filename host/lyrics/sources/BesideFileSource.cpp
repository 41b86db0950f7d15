/*
 * Tries the lyrics names beside a track in a fixed order and returns the first that
 * LyricsFileReading gives, so ".lrc" goes before ".LRC".
 */
#include "lyrics/sources/BesideFileSource.h"

#include "lyrics/sources/FileURL.h"
#include "lyrics/sources/LyricsFileReading.h"

#include <array>

namespace quillo::lyrics {
namespace {

constexpr std::array<std::string_view, 3> extensions = {".lrc", ".LRC", ".Lrc"};

}  // namespace

std::optional<FoundLyrics> BesideFileSource::lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
    const auto audio = FileURL::trackPath(track, lookup);
    if (!audio) return std::nullopt;
    for (const auto extension : extensions) {
        // stem() drops only the last extension, so "a.b.mp3" leads to "a.b.lrc".
        const std::filesystem::path beside = audio->parent_path() / (audio->stem().string() + std::string(extension));
        if (auto found = LyricsFileReading::read(name(), beside, true, lookup)) return found;
    }
    return std::nullopt;
}

}  // namespace quillo::lyrics
