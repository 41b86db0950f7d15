#pragma once

#include "Catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace sample_site {

// The lyrics site's search. The key is "TITLE ARTIST" and either part may hold spaces, so every
// split of the key at a space is tried: a version matches when its title holds the title part
// and its artist holds the artist part (compared folded, see TextFolding). That finds the song
// itself, versions such as "TITLE (Live)", longer titles beginning with TITLE, and artist pairs
// such as "ARTIST & SOMEONE". Versions whose title and artist equal the parts come first.
class LyricsSearch {
public:
    explicit LyricsSearch(const std::vector<LyricsVersion>& versions);

    std::vector<const LyricsVersion*> find(std::string_view key) const;

private:
    struct Entry {
        const LyricsVersion* version;
        std::string title;   // folded
        std::string artist;  // folded
    };
    std::vector<Entry> entries_;
};

}  // namespace sample_site
