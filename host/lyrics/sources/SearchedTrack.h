#pragma once

#include "lyrics/sources/TrackInfo.h"

#include <string>
#include <string_view>

namespace quillo::lyrics {

// The title and artist that the lyrics sources look a track up by, made from what its player
// says, which is often less than its tags: a radio stream's ICY title "Artist - Title" and no
// artist, a browser's page title "Title - YouTube", an untagged file's name as its title.
class SearchedTrack {
public:
    // The track with its title cleaned (a file's name without its extension, a video site's
    // name taken off, the artist's name in front of it taken off) and, without an artist, split
    // at " - " into artist and title.
    static TrackInfo of(TrackInfo given);

    // Whether the finder (its bundle's name, e.g. "Mercury") can search the track: a title, and
    // an artist unless the finder searches a title alone.
    static bool canSearch(const TrackInfo& track, std::string_view finder);
    // Whether the finder searches a title without an artist.
    static bool takesTitleAlone(std::string_view finder);

    // What was searched, for the views: "“Salt & Sugar” by Mira Vale", "“Northbound Train”, no artist".
    static std::string described(const TrackInfo& track);
};

}  // namespace quillo::lyrics
