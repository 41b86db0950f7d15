/*
 * Checks when two successive reports from a player count as one track. Each case pairs an earlier
 * and a later track with the expected verdict, and a single loop asks the later one about the
 * earlier.
 */
#include "player/PlayerTrack.h"

#include <gtest/gtest.h>

namespace quillo::player {
namespace {

PlayerTrack track(std::string title, std::vector<std::string> artists, std::string url, std::string trackId = "/1") {
    PlayerTrack made;
    made.trackId = std::move(trackId);
    made.title = std::move(title);
    made.artists = std::move(artists);
    made.url = std::move(url);
    return made;
}

TEST(PlayerTrack, WhatCountsAsTheSameTrack) {
    const std::string file = "file:///music/Salt%20%26%20Sugar.mp3";
    struct Case {
        PlayerTrack before, after;
        bool same;
    };
    // A title may give way to another where it is just the last part of the URL: "Salt &
    // Sugar.mp3" is the unescaped file name, "stream" the end of the radio address. The same
    // change of title means a new track once the earlier report had an artist ("Ann") or the track
    // id moved to "/2".
    const Case cases[] = {
        {track("Salt & Sugar.mp3", {}, file), track("Salt & Sugar", {"Mira Vale"}, file), true},  // its tags came
        {track("Salt & Sugar", {"Mira Vale"}, file), track("Salt & Sugar", {"Mira Vale"}, file), true},
        {track("Salt & Sugar", {"Mira Vale"}, file), track("Other", {"Mira Vale"}, file), false},
        {track("Salt & Sugar.mp3", {}, file), track("Next", {"Bo"}, "file:///music/next.ogg", "/2"), false},
        {track("Salt & Sugar.mp3", {}, file), track("Salt & Sugar", {"Mira Vale"}, file, "/2"), false},
        {track("Salt & Sugar.mp3", {"Ann"}, file), track("Salt & Sugar", {"Mira Vale"}, file), false},
        {track("stream", {}, "http://radio.test/stream"), track("Ann - Song", {}, "http://radio.test/stream"), true},
        {track("Ann - Song", {}, "http://radio.test/stream"), track("Bo - Tune", {}, "http://radio.test/stream"), false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.after.isSameTrackAs(each.before), each.same) << each.before.title << " then " << each.after.title;
    }
}

}  // namespace
}  // namespace quillo::player
