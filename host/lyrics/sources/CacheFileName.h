#pragma once

#include <string>
#include <string_view>

namespace quillo::lyrics {

// The name of a song's file in the lyrics cache, safe on any file system: "ARTIST - TITLE.lrc"
// (or "TITLE.lrc") in Unicode's composed form, with every path separator, control character and
// character some file system refuses replaced by "_", no name that starts with a dot or holds
// "..", none ending in a dot or a space, no reserved device name (CON, NUL, COM1, ...), and at
// most maxBytes bytes (a cut name ends in a hash of the whole one, so two stay apart).
class CacheFileName {
public:
    static constexpr size_t maxBytes = 200;

    static std::string of(std::string_view artist, std::string_view title);
};

}  // namespace quillo::lyrics
