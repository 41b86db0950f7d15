#pragma once

#include "fetch/tags/FileBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillo::fetch {

// The top-level boxes of an MP4 file and where its tracks' chunks lie. A tag writer may grow
// the movie box (moov) and so move the media data (mdat) behind it, changing every chunk
// offset with it; a chunk's place within its media data box is what must stay.
struct Mp4Layout {
    struct Box {
        std::string type;
        uint64_t offset = 0;
        uint64_t size = 0;
    };
    static constexpr size_t outsideMediaData = SIZE_MAX;

    std::vector<Box> boxes;
    // Each track's chunks, one after the other: which media data box a chunk lies in (0 the
    // first; outsideMediaData when none) and its offset from that box's start.
    std::vector<std::pair<size_t, uint64_t>> chunks;

    // None, with the reason in `error`, when the boxes do not fit the file.
    static std::optional<Mp4Layout> read(const FileBytes& file, std::string& error);
};

}  // namespace quillo::fetch
