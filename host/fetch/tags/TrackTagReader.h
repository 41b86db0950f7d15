#pragma once

#include "fetch/LibraryTrack.h"

namespace quillo::fetch {

// LibraryTrack::read as the tags part does it, with TagLib.
class TrackTagReader {
public:
    static std::optional<LibraryTrack> read(const std::filesystem::path& file, const std::filesystem::path& root,
                                            std::string& error);
};

}  // namespace quillo::fetch
