// The player's own lyrics (xesam:asText) as `quillo follow` takes them: first of all sources when
// they are usable, passed over for the next source when they are not.
#include "FollowLines.h"
#include "MpvPlayer.h"
#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "ScriptedPlayer.h"
#include "lyrics/sources/LyricsCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace quillo::player::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// `quillo follow --line --json --no-find` against a scripted player on a bus of the test's own;
// its track is song.ogg of a folder that has song.lrc beside it.
class FollowPlayerLyricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        std::ofstream(audio_.folder() / "song.lrc") << lrcSaying("from the file");
        ::setenv("XDG_CACHE_HOME", (audio_.folder() / "cache").c_str(), 1);
    }

    // The track's metadata, with xesam:asText when given.
    json track(const std::optional<json>& asText) const {
        json fields = metadata("Song", "Ann", 60000000, "/song/1")[1];
        fields["xesam:url"] = typed("s", fileUri(audio_.folder() / "song.ogg"));
        if (asText) fields["xesam:asText"] = *asText;
        return typed("a{sv}", fields);
    }
    // A scripted player playing the track from `seconds` (or in another status).
    std::optional<ScriptedPlayer> playing(const json& metadata, double seconds, const std::string& status = "Playing") {
        auto player = ScriptedPlayer::start("scripted", playerState(status, std::llround(seconds * 1e6)));
        // Told on its input, since a huge text is more than one argument of a program can be.
        EXPECT_TRUE(player && player->set({{"Metadata", metadata}}, false));
        return player;
    }
    std::optional<FollowLines> follow() {
        auto child = FollowLines::start({"--no-find"}, audio_.folder() / "errors");
        EXPECT_TRUE(child);
        return child;
    }

    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio audio_;
};

TEST_F(FollowPlayerLyricsTest, UsableLyricsOfThePlayerComeFirstAndInTime) {
    const struct {
        const char* name;
        json asText;
        int lines;
    } cases[] = {
        {"LRC text", typed("s", lrcSaying("from the player")), 5},
        {"a huge LRC text, under the bound", typed("s", lrcSaying("from the player", 30000)), 30000},
        {"text with control characters, which are dropped", typed("s", lrcSaying("from the\x07 player\x1B\u009B")), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Paused until follow shows the player's lyrics, so that the time it takes to start and
        // to read them does not count against the lines' times.
        auto player = playing(track(c.asText), 0.2, "Paused");
        auto follower = follow();
        ASSERT_TRUE(follower->rowWhere([](const json& row) { return row["source"] == "player"; }));
        ASSERT_TRUE(player->set({{"PlaybackStatus", typed("s", "Playing")}}));
        for (const auto& [text, time] : {std::pair{"from the player", 0.5}, {"line 2", 1.0}}) {
            auto row = follower->rowWithText(text);
            ASSERT_TRUE(row) << text;
            EXPECT_EQ((*row)["source"], "player");
            EXPECT_GE((*row)["time"].get<double>(), time - 0.001) << text;
            EXPECT_LE((*row)["time"].get<double>(), time + 0.1) << text;
        }
    }
}

TEST_F(FollowPlayerLyricsTest, APausedPlayerShowsTheLineBegunAtItsPositionWithoutWordTags) {
    const std::string lyrics = "[ti:Song]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n[00:00.00]line 0\n"
                               "[00:01.00]<00:01.00>Paper <00:01.50>boats\n[00:02.00]line 2\n[00:02.00]ligne 2\n"
                               "[00:03.00]line 3\n";
    const struct {
        double position;
        const char* text;
        json lines;
        json words;
    } cases[] = {
        // Paused on the start of the track: the first line has begun.
        {0.0, "line 0", {"line 0"}, json::array()},
        {0.999, "line 0", {"line 0"}, json::array()},
        {1.0, "Paper boats", {"Paper boats"}, json::parse(R"([{"text":"Paper ","begin":1.0,"end":1.5},
                                                              {"text":"boats","begin":1.5,"end":2.0}])")},
        // An original and its translation.
        {2.0, "line 2 / ligne 2", {"line 2", "ligne 2"}, json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        auto player = playing(track(typed("s", lyrics)), c.position, "Paused");
        auto follower = follow();
        auto row = follower->rowWhere([](const json& each) { return each["source"] == "player"; });
        ASSERT_TRUE(row);
        EXPECT_EQ((*row)["text"], c.text);
        EXPECT_EQ((*row)["lines"], c.lines);
        EXPECT_EQ((*row)["words"], c.words);
    }
}

// When no source after the player has timed lyrics: here no file beside the track.
TEST_F(FollowPlayerLyricsTest, PlainTextIsShownWithoutTimingAndItsSourceNamed) {
    fs::remove(audio_.folder() / "song.lrc");
    auto player = playing(track(typed("s", "Just the words\nof a song\n")), 0.2);
    auto follower = follow();
    auto row = follower->rowOfTitle("Song");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["source"], "player");
    EXPECT_EQ((*row)["text"], "") << "no line is sung at a time";
    // The status is written before the row it goes with.
    EXPECT_THAT(follower->errors(), HasSubstr("lyrics without timing (player)"));
}

// The player's text without timing waits while the sources after it are asked.
TEST_F(FollowPlayerLyricsTest, PlainTextGivesWayToTimedLyricsOfALaterSource) {
    auto player = playing(track(typed("s", "Just the words\nof a song\n")), 0.6, "Paused");
    auto follower = follow();
    auto row = follower->rowWhere([](const json& each) { return each["source"] != ""; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["source"], "file");
    EXPECT_EQ((*row)["text"], "from the file");
}

TEST_F(FollowPlayerLyricsTest, UnusableLyricsOfThePlayerGiveWayToTheFileBesideTheTrack) {
    const struct {
        const char* name;
        json asText;
        const char* note;  // what standard error says of them; empty: nothing
    } cases[] = {
        {"lyrics over the bound", typed("s*", {"[00:01.00]la la la\n", 100000}), ""},
        {"bytes that are no UTF-8", typed("ay", {0x5B, 0x30, 0x30, 0x3A, 0xFF, 0xFE, 0x5D}), ""},
        {"a blank text", typed("s", " \n\t\n"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = playing(track(c.asText), 0.2);
        auto follower = follow();
        auto row = follower->rowWithText("from the file");
        ASSERT_TRUE(row);
        EXPECT_EQ((*row)["source"], "file");
        if (*c.note) {
            EXPECT_THAT(follower->errors(), HasSubstr(c.note));
        }
    }
}

TEST_F(FollowPlayerLyricsTest, LyricsThePlayerGivesLateReplaceTheFilesWithoutARestart) {
    auto player = playing(track(std::nullopt), 0.2);
    auto follower = follow();
    auto row = follower->rowWithText("from the file");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["source"], "file");

    // The player fills in its lyrics for the same track, as players do a moment after it starts.
    ASSERT_TRUE(player->set({{"Metadata", track(typed("s", lrcSaying("from the player")))}}));
    row = follower->rowWhere([](const json& each) { return each["source"] == "player"; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["title"], "Song");
    row = follower->rowWithText("line 3");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["source"], "player");
    EXPECT_GE((*row)["time"].get<double>(), 1.5 - 0.001);
    EXPECT_LE((*row)["time"].get<double>(), 1.5 + 0.1);
}

TEST_F(FollowPlayerLyricsTest, WithMpvWhichHasNoLyricsOfItsOwnEachTrackTakesItsNextSource) {
    auto first = audio_.make("first.ogg", {"First Song", "Ann", ""}, 1.5);
    auto second = audio_.make("second.ogg", {"Second Song", "Bo", ""}, 3);
    ASSERT_TRUE(first && second);
    std::ofstream(audio_.folder() / "first.lrc") << lrcSaying("first, from the file");
    lyrics::TrackInfo cached;
    cached.title = "Second Song";
    cached.artists = {"Bo"};
    std::string error;
    ASSERT_TRUE(lyrics::LyricsCache(audio_.folder() / "cache" / "quillo" / "lyrics")
                    .write(cached, lrcSaying("second, from the cache"), error))
        << error;

    auto follower = follow();
    auto player = MpvPlayer::start({first->string(), second->string()});
    ASSERT_TRUE(player);
    const struct {
        const char* text;
        const char* source;
        const char* title;
        double time;
    } expected[] = {
        {"first, from the file", "file", "First Song", 0.5},
        {"second, from the cache", "cache", "Second Song", 0.5},
        {"line 2", "cache", "Second Song", 1.0},
    };
    for (const auto& each : expected) {
        auto row = follower->rowWithText(each.text);
        ASSERT_TRUE(row) << each.text;
        EXPECT_EQ((*row)["source"], each.source) << each.text;
        EXPECT_EQ((*row)["title"], each.title) << each.text;
        EXPECT_GE((*row)["time"].get<double>(), each.time - 0.001) << each.text;
        EXPECT_LE((*row)["time"].get<double>(), each.time + 0.1) << each.text;
    }
}

}  // namespace
}  // namespace quillo::player::testing
