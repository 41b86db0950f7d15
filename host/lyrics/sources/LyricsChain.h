#pragma once

#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsLookup.h"
#include "lyrics/sources/LyricsSource.h"
#include "lyrics/sources/TrackInfo.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::lyrics {

// The lyrics sources asked in order for a track, each only when the ones before gave no timed
// lyrics: the player's own text, an LRC file beside the track, the track's tags, the cache, the
// open lyrics database (LRCLIB), the lyrics site (Mercury). The first timed lyrics win; the
// first plain ones are given when none come, also after a source's word that the track is
// instrumental, which ends the asking; an owner that shows them meanwhile is told them as they
// come. The sources at hand answer at once; the site answers later, from the run loop, and a
// lookup can be cancelled meanwhile. Main thread only.
class LyricsChain {
public:
    using Answer = std::function<void(LyricsLookup lookup)>;
    // Told the first untimed lyrics while the later sources are asked, to show until the answer.
    using Meanwhile = std::function<void(FoundLyrics found)>;

    struct Settings {
        std::filesystem::path cacheDirectory = LyricsCache::standardDirectory();
        std::chrono::seconds siteTimeout{30};  // for one search of the lyrics site
        // Told each line of the lyrics site search's progress, while it waits; none: standard error.
        std::function<void(const std::string& line)> siteProgress = nullptr;
        // The finders are asked also for a track they missed lately (a user's retry).
        bool askAfterMiss = false;
    };

    // Every source's name, in the order they are asked: player, file, tags, cache, lrclib, mercury.
    static std::vector<std::string> sourceNames();
    // The names of a --source list ("file,cache"), in its order, each once ("site" is both
    // finders, its name before they were two); none, with the reason in `error`, for an unknown
    // name or an empty list.
    static std::optional<std::vector<std::string>> parseSourceNames(std::string_view list, std::string& error);

    // The standard sources whose names are given, in the order given.
    LyricsChain(const std::vector<std::string>& names, const Settings& settings);
    // These sources, in this order.
    explicit LyricsChain(std::vector<std::unique_ptr<LyricsSource>> sources);

    // The names of the sources in use, in order.
    std::vector<std::string> names() const;
    // The standard sources named, in that order, from the next lookup on (the one under way keeps
    // its own); nothing for a chain of given sources.
    void choose(const std::vector<std::string>& names);

    // Asks the sources for the track's lyrics, with the offset a user saved for them, first
    // cancelling the lookup under way. `answer` is told once: at once when a source at hand
    // decides, else from the run loop. `meanwhile`, when given, is told the first untimed lyrics
    // as soon as a source gives them (the answer may still bring timed ones, or keep these).
    void lookUp(const TrackInfo& track, Answer answer, Meanwhile meanwhile = nullptr);
    // Asks only the sources that search a site, in order, for their candidates for the track;
    // the lookup told has them all, in that order, and nothing found (see forCandidates).
    // Cancels the lookup under way, as lookUp does.
    void lookUpCandidates(const TrackInfo& track, Answer answer);
    // Makes every source forget what it kept of the track, so that the next lookup asks anew.
    void forget(const TrackInfo& track);
    // Ends the lookup under way, if any, without its answer.
    void cancel();
    // Whether a lookup is under way.
    bool busy() const { return pending_ != nullptr; }

private:
    struct Pending;
    void start(const TrackInfo& track, bool forCandidates, Answer answer, Meanwhile meanwhile);
    void askFrom(std::shared_ptr<Pending> pending);
    void heard(const std::shared_ptr<Pending>& pending, std::optional<FoundLyrics> found);
    void hold(Pending& pending, FoundLyrics found);
    void finish(std::shared_ptr<Pending> pending);

    void useStandard(const std::vector<std::string>& names);

    std::optional<Settings> settings_;  // what standard sources are made with; none for given sources
    std::optional<std::vector<std::string>> chosen_;  // the sources of the next lookup
    std::vector<std::unique_ptr<LyricsSource>> sources_;
    std::shared_ptr<Pending> pending_;  // the lookup under way
    // Where offsets saved for lyrics without a file of their own are kept; none for a chain of
    // given sources.
    std::optional<LyricsCache> savedOffsets_;
};

}  // namespace quillo::lyrics
