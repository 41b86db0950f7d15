#pragma once

#include <filesystem>
#include <string>

namespace quillo::fetch {

// What a file's name and folders tell of a track that its tags do not: "ARTIST - TITLE.ext", or
// "NN TITLE.ext" (also "NN - TITLE", "NN. TITLE") inside "ARTIST/ALBUM/", as music folders are
// commonly laid out; the folders count only below the folder walked (`root`), never the ones
// it lies in. Else the name is the title. Empty fields where the name tells nothing.
struct TrackNames {
    std::string title;
    std::string artist;
    std::string album;

    static TrackNames of(const std::filesystem::path& file, const std::filesystem::path& root);
};

}  // namespace quillo::fetch
