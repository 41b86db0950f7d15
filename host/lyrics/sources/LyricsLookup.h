#pragma once

#include "lyrics/sources/FoundLyrics.h"
#include "trv/TRVOwner.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quillo::lyrics {

// What asking the sources for one track gave.
struct LyricsLookup {
    // How the lyrics site answered, when it was asked.
    enum class SiteAnswer {
        notAsked,     // an earlier source gave lyrics, the site is not in use, or no title to search
        answered,     // the site answered, with lyrics for the track or without
        unreachable,  // no connection to the site, or a server error (5xx)
        noAnswer,     // the search could not start, or no answer came in time
    };

    std::optional<FoundLyrics> found;  // the first source's lyrics, none when no source had any
    std::vector<std::string> notes;    // why a source gave nothing when it is worth telling, in order
    SiteAnswer site = SiteAnswer::notAsked;
    TRVSongList candidates;  // the finders' candidates (songs whose lyrics parsed), also when none was found
    std::vector<std::string> candidateSources;  // beside each, the finder source it came from ("lrclib")
    std::string candidatesSource;  // the finder source that gave them (the first of several)
    // Only the finders' candidates are asked for: no miss heeded, nothing found kept or written.
    bool forCandidates = false;

    // Takes a finder's candidates: after the other finders' when only candidates are asked for,
    // else in their place unless it has none (those of a finder whose plain lyrics wait stay).
    void takeCandidates(const TRVSongList& found, const std::string& source) {
        if (!forCandidates && found.empty() && !candidates.empty()) return;
        if (!forCandidates) {
            candidates.clear();
            candidateSources.clear();
        }
        if (candidates.empty()) candidatesSource = source;
        candidates.insert(candidates.end(), found.begin(), found.end());
        candidateSources.insert(candidateSources.end(), found.size(), source);
    }

    // Adds the note unless it is there already (two sources may meet the same fault).
    void note(std::string text) {
        if (std::find(notes.begin(), notes.end(), text) == notes.end()) notes.push_back(std::move(text));
    }
};

}  // namespace quillo::lyrics
