#pragma once

#include "fetch/LyricsEmbedder.h"

namespace quillo::fetch {

// LyricsEmbedder::embed as the tags part does it, with TagLib.
class TagEmbedder {
public:
    static EmbedOutcome embed(const std::filesystem::path& audio, const std::string& lyrics, bool synced);
};

}  // namespace quillo::fetch
