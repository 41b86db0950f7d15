#pragma once

#include "lyrics/sources/FoundLyrics.h"
#include "lyrics/sources/LyricsLookup.h"
#include "lyrics/sources/TrackInfo.h"

#include <functional>
#include <optional>
#include <string_view>

namespace quillo::lyrics {

// One place lyrics can come from. Sources are asked in order on the host's main thread, each
// only when the ones before gave no timed lyrics (see LyricsChain). Most read what is at hand and answer at once; one that
// asks a site answers later, from the run loop, and can be cancelled meanwhile.
class LyricsSource {
public:
    using Answer = std::function<void(std::optional<FoundLyrics> found)>;

    virtual ~LyricsSource() = default;

    // The name a user selects it by and the view shows: "player", "file", "tags", "cache", "site".
    virtual std::string_view name() const = 0;

    // The track's lyrics from this source, or none. A source that has a reason worth telling for
    // giving nothing (a file skipped, the site unreachable) adds it to the lookup.
    // What a source at hand overrides; the others give none here.
    virtual std::optional<FoundLyrics> lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
        return std::nullopt;
    }

    // The track's lyrics, or none, told to `answer` once: at once by a source at hand (its
    // lyricsFor), later from the run loop by one that asks a site, which notes in `lookup` (alive
    // until the answer or cancel()) what it met.
    virtual void lookUp(const TrackInfo& track, LyricsLookup& lookup, Answer answer) {
        answer(lyricsFor(track, lookup));
    }
    // Ends the lookUp under way, if any, without its answer.
    virtual void cancel() {}
    // Forgets what it keeps of the track's earlier answers (a finder's, a miss), so that the
    // next lookUp asks anew.
    virtual void forget(const TrackInfo& track) {}
    // Whether it searches a site, giving the candidates it found there.
    virtual bool findsCandidates() const { return false; }
};

}  // namespace quillo::lyrics
