#pragma once

#include "cli/plugins/ArtworkFiles.h"

#include <nlohmann/json.hpp>

#include <ostream>

class TRVRecommendNode;
class TRVSong;

namespace quillo::cli {

// What `quillo charts`, `quillo url` and `quillo demo` print of a recommendation tree and its songs.
class ChartReport {
public:
    // Each region under its name in the user's language, then its songs in order: position,
    // title, artist, whether it has an artwork, song page and artist page.
    static void printText(const TRVRecommendNode& root, std::ostream& out);

    // {"root": NODE}, NODE being {"name", "localizedName", "artist", "containedUrl", "artistUrl",
    // "hasArtwork", "children": [NODE...]} with null for what is absent; with the artworks
    // written, each song node also has "artwork": the file, or null.
    static nlohmann::ordered_json json(const TRVRecommendNode& root, const ArtworkFiles::Written* artworks = nullptr);

    // {"name", "artist", "containedUrl", "url"} of a song, null for what is absent.
    static nlohmann::ordered_json songJson(const TRVSong& song);
};

}  // namespace quillo::cli
