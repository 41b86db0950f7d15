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
        unreachable,  // no connection to the site
        noAnswer,     // the search could not start, or no answer came in time
    };

    std::optional<FoundLyrics> found;  // the first source's lyrics, none when no source had any
    std::vector<std::string> notes;    // why a source gave nothing when it is worth telling, in order
    SiteAnswer site = SiteAnswer::notAsked;
    TRVSongList candidates;  // the finder's candidates (songs whose lyrics parsed), also when none was found
    std::string candidatesSource;  // the name of the finder source they came from ("lrclib", "mercury")
    // Only the finders' candidates are asked for: no miss heeded, nothing found kept or written.
    bool forCandidates = false;

    // Adds the note unless it is there already (two sources may meet the same fault).
    void note(std::string text) {
        if (std::find(notes.begin(), notes.end(), text) == notes.end()) notes.push_back(std::move(text));
    }
};

}  // namespace quillo::lyrics
