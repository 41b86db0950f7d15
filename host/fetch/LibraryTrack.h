#pragma once

#include "lyrics/sources/TrackInfo.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillo::fetch {

// One audio file of a music folder: the track as the lyrics sources look it up, and the lyrics
// its tags hold already.
struct LibraryTrack {
    enum class TagLyrics { none, plain, synced };

    std::filesystem::path file;
    lyrics::TrackInfo track;     // title, artists, album, length and the file's URL
    bool namedFromFile = false;  // the title or the artist came from the file's name
    bool compilation = false;    // tagged as a compilation, or by "Various Artists"
    TagLyrics tagLyrics = TagLyrics::none;

    // Reads the file's tags and length with TagLib, in the fetch's tags part (FetchTagsPart);
    // what the tags lack is taken from the name (see TrackNames; `root` is the folder walked).
    // None, with the reason in `error`, when the file cannot be opened or TagLib reads no audio
    // in it.
    static std::optional<LibraryTrack> read(const std::filesystem::path& file, const std::filesystem::path& root,
                                            std::string& error);
};

}  // namespace quillo::fetch
