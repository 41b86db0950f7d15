/*
 * Hands each embedding request unchanged to the loaded tags part and returns its outcome.
 */
#include "fetch/LyricsEmbedder.h"

#include "fetch/FetchTagsPart.h"

namespace quillo::fetch {

EmbedOutcome LyricsEmbedder::embed(const std::filesystem::path& audio, const std::string& lyrics, bool synced) {
    return FetchTagsPart::loaded().embed(audio, lyrics, synced);
}

}  // namespace quillo::fetch
