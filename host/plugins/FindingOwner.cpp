/*
 * Stores the two answers of a search, each with its own flag, because an empty answer has still
 * come; clear() must run before the next search.
 */
#include "plugins/FindingOwner.h"

namespace quillo {

void FindingOwner::clear() {
    found_ = recommended_ = false;
    lyricsText_.reset();
    candidates_.clear();
}

void FindingOwner::didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>&) {
    found_ = true;
    lyricsText_ = lyricsText;
}

void FindingOwner::didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                                         const std::shared_ptr<TRVSong>&) {
    recommended_ = true;
    // A null list is kept as an empty one.
    candidates_ = candidates ? *candidates : TRVSongList{};
}

}  // namespace quillo
