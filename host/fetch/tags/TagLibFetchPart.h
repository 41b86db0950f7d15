#pragma once

#include "fetch/FetchTagsPart.h"

namespace quillo::fetch {

// The fetch's tags part, done with TagLib (TrackTagReader, TagEmbedder).
class TagLibFetchPart final : public FetchTagsPart {
public:
    std::optional<LibraryTrack> read(const std::filesystem::path& file, const std::filesystem::path& root,
                                     std::string& error) override;
    EmbedOutcome embed(const std::filesystem::path& audio, const std::string& lyrics, bool synced) override;
    std::vector<std::string> audioExtensions() override;
};

}  // namespace quillo::fetch
