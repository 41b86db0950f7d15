/*
 * Passes the reading of a track on to the tags part, which is loaded by then or on this call.
 */
#include "fetch/LibraryTrack.h"

#include "fetch/FetchTagsPart.h"

namespace quillo::fetch {

std::optional<LibraryTrack> LibraryTrack::read(const std::filesystem::path& file, const std::filesystem::path& root,
                                               std::string& error) {
    return FetchTagsPart::loaded().read(file, root, error);
}

}  // namespace quillo::fetch
