#pragma once

#include "fetch/LibraryTrack.h"
#include "fetch/LyricsEmbedder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillo::fetch {

// What the fetch's tags part (libquillo-fetch-tags.so: TagLib, through libquillo-tags.so) does
// for the fetch: reading each track's tags and writing lyrics into them. Loaded the first time a
// track is looked at, so that the command's help and a mistyped option map no TagLib.
class FetchTagsPart {
public:
    // The part, loaded once; throws platform::SharedPartError when it cannot be loaded.
    static FetchTagsPart& loaded();

    // As LibraryTrack::read and LyricsEmbedder::embed say.
    virtual std::optional<LibraryTrack> read(const std::filesystem::path& file, const std::filesystem::path& root,
                                             std::string& error) = 0;
    virtual EmbedOutcome embed(const std::filesystem::path& audio, const std::string& lyrics, bool synced) = 0;
    // The extensions of the file names whose tags it reads ("mp3", "flac", ...).
    virtual std::vector<std::string> audioExtensions() = 0;

protected:
    ~FetchTagsPart() = default;
};

}  // namespace quillo::fetch

// The part's entry point: its one FetchTagsPart, made on first use and never destroyed.
extern "C" quillo::fetch::FetchTagsPart* quillo_fetch_tags_part();
