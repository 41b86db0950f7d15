// The title and artist searched for what a player says it plays.
#include "lyrics/sources/SearchedTrack.h"

#include <gtest/gtest.h>

namespace {

using quillo::lyrics::SearchedTrack;
using quillo::lyrics::TrackInfo;

// Builds a track from the three things a search looks at. An empty artist list and a list of blank
// names are both possible here, and both must count as no artist.
TrackInfo said(std::string title, std::vector<std::string> artists, std::string url) {
    TrackInfo track;
    track.title = std::move(title);
    track.artists = std::move(artists);
    track.url = std::move(url);
    return track;
}

TEST(SearchedTrack, TitlesAsPlayersGiveThemAreSplitAndCleaned) {
    const char* const youtube = "https://www.youtube.com/watch?v=x";
    // A site's name at the end is cut first, then the title is split at a dash: "Mira Vale - Salt
    // & Sugar - YouTube" loses " - YouTube" and gives artist and title. With an artist given, the
    // front part is dropped only if it is that artist, so "Song - Live" by The Band stays whole.
    // An ending such as ".ogg" goes when the title is the file's own name; the dot in "Mr. Blue
    // Sky" is left alone. A dash with nothing on one side does not split.
    const struct {
        const char* name;
        TrackInfo given;
        std::string title;
        std::string artist;
    } cases[] = {
        {"tags as they are",     said("Salt & Sugar", {"Mira Vale"}, "file:///m/a.ogg"),        "Salt & Sugar", "Mira Vale"},
        {"no artist",            said("Northbound Train", {}, "file:///m/b.flac"),              "Northbound Train", ""},
        {"blank artists",        said("Northbound Train", {"", " "}, "file:///m/b.flac"),       "Northbound Train", ""},
        {"a radio's ICY title",  said("Mira Vale - Salt & Sugar", {}, "http://radio.test/live"), "Salt & Sugar", "Mira Vale"},
        {"an en dash",           said("Mira Vale \u2013 Salt & Sugar", {}, "http://radio.test/live"), "Salt & Sugar", "Mira Vale"},
        {"a browser's tab",      said("Salt & Sugar - YouTube", {"Mira Vale"}, youtube),        "Salt & Sugar", "Mira Vale"},
        {"a tab, no artist",     said("Mira Vale - Salt & Sugar - YouTube", {}, youtube),       "Salt & Sugar", "Mira Vale"},
        {"a topic channel",      said("Salt & Sugar - YouTube Music", {"Mira Vale - Topic"}, youtube), "Salt & Sugar", "Mira Vale"},
        {"the artist in front",  said("Mira Vale - Salt & Sugar", {"Mira Vale"}, youtube),      "Salt & Sugar", "Mira Vale"},
        {"another in front",     said("Song - Live", {"The Band"}, "file:///m/c.mp3"),          "Song - Live", "The Band"},
        {"an untagged file",     said("Mira Vale - Salt & Sugar.ogg", {}, "file:///m/Mira%20Vale%20-%20Salt%20%26%20Sugar.ogg"),
         "Salt & Sugar", "Mira Vale"},
        {"a file without dash",  said("northbound.flac", {}, "file:///m/northbound.flac"),      "northbound", ""},
        {"a title with a dot",   said("Mr. Blue Sky", {"ELO"}, "file:///m/Mr.%20Blue%20Sky.mp3"), "Mr. Blue Sky", "ELO"},
        {"a dash and nothing",   said("Salt & Sugar - ", {}, "http://radio.test/live"),         "Salt & Sugar -", ""},
        {"only the site",        said(" - YouTube", {}, youtube),                               "- YouTube", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackInfo searched = SearchedTrack::of(c.given);
        EXPECT_EQ(searched.title, c.title);
        // artist() gives one string, so the blank names {"", " "} must come out as "" and not as a
        // separator between blanks.
        EXPECT_EQ(searched.artist(), c.artist);
        // The address is carried over unchanged, although the title and artist beside it may have
        // been rewritten.
        EXPECT_EQ(searched.url, c.given.url);
    }
}

TEST(SearchedTrack, ATitleAloneIsSearchedWhereTheFinderTakesIt) {
    // Mercury needs both a title and an artist, while LRCLIB takes a title alone. An artist
    // without a title is too little even for LRCLIB. "Northbound Train" is listed under both
    // finders to show that the answer depends on the finder and not just on the track.
    const struct {
        TrackInfo track;
        const char* finder;
        bool searched;
        std::string described;
    } cases[] = {
        {said("Salt & Sugar", {"Mira Vale"}, ""), "Mercury", true,  "\u201CSalt & Sugar\u201D by Mira Vale"},
        {said("Northbound Train", {}, ""),        "Mercury", false, "\u201CNorthbound Train\u201D, no artist"},
        {said("Northbound Train", {}, ""),        "LRCLIB",  true,  "\u201CNorthbound Train\u201D, no artist"},
        {said("", {"Mira Vale"}, ""),             "LRCLIB",  false, "\u201C\u201D by Mira Vale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.described + " on " + c.finder);
        EXPECT_EQ(SearchedTrack::canSearch(c.track, c.finder), c.searched);
        // The description does not depend on the finder or on whether a search is possible: a
        // missing artist is said in words, and an empty title still shows its pair of quotation
        // marks.
        EXPECT_EQ(SearchedTrack::described(c.track), c.described);
    }
}

}  // namespace
