#pragma once

#include "trv/TRVQuietOwner.h"
#include "trv/TRVSong.h"

#include <memory>
#include <optional>
#include <string>

namespace quillo {

// The owner of a lyrics finder for one lookup at a time: keeps the two answers of a search.
// Main thread only.
class FindingOwner : public TRVQuietOwner {
public:
    // Forgets the answers of the last search.
    void clear();
    // Whether both answers of the search have come.
    bool answered() const { return found_ && recommended_; }
    // The lyrics text found for the song, none when none was.
    const std::optional<std::string>& lyricsText() const { return lyricsText_; }
    // The candidates as they were when they came (the finder empties its list at the next search).
    const TRVSongList& candidates() const { return candidates_; }

    void didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>& song) override;
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                               const std::shared_ptr<TRVSong>& song) override;

private:
    bool found_ = false;
    bool recommended_ = false;
    std::optional<std::string> lyricsText_;
    TRVSongList candidates_;
};

}  // namespace quillo
