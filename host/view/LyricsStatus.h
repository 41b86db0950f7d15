#pragma once

#include <string>

namespace quillo {

// Where the lyrics of the followed track stand, as a value: each view puts it into its own
// words (a status row, a status bar's standard error, the window's lyrics area).
struct LyricsStatus {
    enum class Kind {
        busGone,       // the session bus went away: nothing more will come
        noPlayer,      // no player to follow yet
        untoldTrack,   // the player tells nothing of its track
        looking,       // the sources are asked; `detail` is the lyrics site's progress, if any
        timed,         // timed lyrics are shown, from `source`
        instrumental,  // the track has no words: `source` says so, or its timed lyrics hold none
        plain,         // lyrics without timing from `source`, shown whole; see `stillLooking`
        none,          // no lyrics, for the reason `why`
    };
    enum class Why {
        nothingFound,  // `detail` says what was searched
        siteUnreachable,
        siteSaid,  // `detail` is the last thing it said
    };

    Kind kind = Kind::none;
    std::string source{};
    Why why = Why::nothingFound;
    std::string detail{};
    // Plain lyrics shown while later sources are asked, which may give timed ones in their place.
    bool stillLooking = false;

    bool operator==(const LyricsStatus&) const = default;
};

}  // namespace quillo
