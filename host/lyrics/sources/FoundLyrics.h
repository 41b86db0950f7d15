#pragma once

#include "lyrics/TextFile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class TRVLyrics;

namespace quillo::lyrics {

// Lyrics one source gave for a track.
struct FoundLyrics {
    FoundLyrics(std::string source, std::string origin, TextFile text, std::shared_ptr<TRVLyrics> lyrics,
                std::optional<std::filesystem::path> ownFile = std::nullopt)
        : source(std::move(source)),
          origin(std::move(origin)),
          text(std::move(text)),
          lyrics(std::move(lyrics)),
          ownFile(std::move(ownFile)) {}

    std::string source;  // the source's name: "player", "file", "tags", "cache", "lrclib" or "mercury"
    std::string origin;  // where within it: a path, a tag ("ID3v2 SYLT"), "xesam:asText", an address
    TextFile text;  // the text as read, with the encoding it is written back in
    // Parsed with the text's own offset tag; none for plain text without timing (the player's).
    std::shared_ptr<TRVLyrics> lyrics;
    // The file these lyrics are saved back into, in its encoding: the .lrc beside the track. None
    // when a save goes to the track's cache file (lyrics from the player, tags, cache or site).
    std::optional<std::filesystem::path> ownFile;
    // The track has no words (the open database says so, or the cache kept that it did); `text`
    // is then "instrumental", untimed.
    bool instrumental = false;

    // The word of `source` that the track has no words.
    static FoundLyrics instrumentalTrack(std::string source, std::string origin) {
        FoundLyrics found(std::move(source), std::move(origin), {"instrumental", "UTF-8", false}, nullptr);
        found.instrumental = true;
        return found;
    }

    bool isTimed() const { return lyrics != nullptr; }
    // Whether these end the search: timed lyrics, or the word that there are none. Plain text is
    // held while the sources after it may have timed lyrics.
    bool isFinal() const { return isTimed() || instrumental; }
};

}  // namespace quillo::lyrics
