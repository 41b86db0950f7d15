#pragma once

#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsSource.h"
#include "plugins/FinderLookup.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quillo::lyrics {

// A lyrics site searched with one lyrics finder bundle ("LRCLIB" as the source "lrclib",
// "Mercury" as "mercury") for the track as a song (title, artist, album, duration), as `quillo
// find` searches it. Timed lyrics found are written to the cache, and so is the word that a
// track is instrumental; plain ones are given untimed. The answers for the last keptTracks
// tracks are kept (one holds some 14 kB), and a miss in the cache for LyricsCache::missKept, so
// a track is not searched again meanwhile. The
// search answers from the run loop and is cancelled by cancel() or a new lookUp. Main thread only.
class SiteSource : public LyricsSource {
public:
    using Progress = std::function<void(const std::string& line)>;

    static constexpr size_t keptTracks = 300;

    // `progress` is told the search's progress lines (none: they go to standard error).
    SiteSource(std::string name, std::string bundle, LyricsCache cache, std::chrono::seconds timeout,
               Progress progress = nullptr);

    // From now on a track missed lately is searched all the same (the miss is noted anew).
    void askAfterMiss() { askAfterMiss_ = true; }

    std::string_view name() const override { return name_; }
    void lookUp(const TrackInfo& track, LyricsLookup& lookup, Answer answer) override;
    void cancel() override;
    void forget(const TrackInfo& track) override;
    bool findsCandidates() const override { return true; }

private:
    struct Kept {
        std::optional<FoundLyrics> found;
        TRVSongList candidates;
    };

    // Opens the finder when it is not yet; false, with a note, when it cannot be.
    bool opened(LyricsLookup& lookup);
    // Takes in the finder's answer for the track; the lyrics for it when it gave any.
    std::optional<FoundLyrics> heard(const TrackInfo& track, FinderLookup::Answer answer, LyricsLookup& lookup);
    // What is kept for the track, told as the lookup's answer.
    std::optional<FoundLyrics> told(const Kept& kept, LyricsLookup& lookup) const;
    Kept keptFor(const TrackInfo& track, FinderLookup::Answer answer, LyricsLookup& lookup) const;
    std::optional<FoundLyrics> foundIn(const TrackInfo& track, std::string text, const TRVSongList& candidates,
                                       LyricsLookup& lookup) const;

    std::string name_;
    std::string bundle_;
    LyricsCache cache_;
    std::chrono::seconds timeout_;
    Progress progress_;
    bool askAfterMiss_ = false;
    std::unique_ptr<FinderLookup> finder_;
    std::map<std::string, Kept> kept_;  // by track (see trackKey)
    std::deque<std::string> keptOrder_;  // its keys, the oldest first
};

}  // namespace quillo::lyrics
