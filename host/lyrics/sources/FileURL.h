#pragma once

#include "lyrics/sources/LyricsLookup.h"
#include "lyrics/sources/TrackInfo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::lyrics {

// The local file a track's address names.
class FileURL {
public:
    // The absolute path of a file:// URL on this machine (host empty or localhost), decoded. None
    // for other schemes (a stream) with `error` empty; none with the reason for a file URL that
    // names no plain local path: another host, an encoded control character or NUL, a "." or
    // ".." segment.
    static std::optional<std::filesystem::path> localPath(std::string_view url, std::string& error);

    // The file:// URL of an absolute path, every byte outside RFC 3986's unreserved set and "/"
    // percent-escaped.
    static std::string of(const std::filesystem::path& path);

    // localPath of the track's address, the reason for a refused one noted in the lookup.
    static std::optional<std::filesystem::path> trackPath(const TrackInfo& track, LyricsLookup& lookup);
};

}  // namespace quillo::lyrics
