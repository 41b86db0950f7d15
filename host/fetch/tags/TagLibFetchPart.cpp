/*
 * Forwards tag reading and lyrics embedding to the classes that do them, lists TagLib's default
 * file extensions, and gives out the one shared part through a function with C linkage.
 */
#include "fetch/tags/TagLibFetchPart.h"

#include "fetch/tags/TagEmbedder.h"
#include "fetch/tags/TrackTagReader.h"

#include <taglib/fileref.h>

namespace quillo::fetch {

std::optional<LibraryTrack> TagLibFetchPart::read(const std::filesystem::path& file, const std::filesystem::path& root,
                                                  std::string& error) {
    return TrackTagReader::read(file, root, error);
}

EmbedOutcome TagLibFetchPart::embed(const std::filesystem::path& audio, const std::string& lyrics, bool synced) {
    return TagEmbedder::embed(audio, lyrics, synced);
}

std::vector<std::string> TagLibFetchPart::audioExtensions() {
    std::vector<std::string> all;
    for (const auto& extension : TagLib::FileRef::defaultFileExtensions()) all.push_back(extension.to8Bit());
    return all;
}

}  // namespace quillo::fetch

extern "C" quillo::fetch::FetchTagsPart* quillo_fetch_tags_part() {
    // Made on the first call and not deleted, so the pointer stays valid until the process ends;
    // callers must not delete it.
    static auto* const part = new quillo::fetch::TagLibFetchPart;
    return part;
}
