// `quillo follow --line --json` with every source, against the sample site's stand-in of the open
// lyrics database: a track only it knows, with real mpv; an instrumental and plain lyrics.
#include "FollowLines.h"
#include "MpvPlayer.h"
#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "ScriptedPlayer.h"
#include "SharedSiteTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillo::player::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

class FollowLrclibTest : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        ::setenv("XDG_CACHE_HOME", (audio_.folder() / "cache").c_str(), 1);
    }
    void TearDown() override {
        bus_.reset();
        SharedSiteTest::TearDown();
    }
    std::optional<FollowLines> follow() {
        auto child = FollowLines::start({"--set", "LrclibURLBase=" + site().lrclibBase(), "--set",
                                         "MercuryURLBase=" + site().lyricsBase()},
                                        audio_.folder() / "errors");
        EXPECT_TRUE(child);
        return child;
    }
    fs::path cached(const std::string& name) const { return audio_.folder() / "cache" / "quillo" / "lyrics" / name; }

    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio audio_;
};

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Started a second and a half before its first line: time enough for follow to start and look it
// up, which takes some milliseconds.
TEST_F(FollowLrclibTest, ATrackOnlyTheDatabaseKnowsIsShownInTimeAndCached) {
    const auto song = audio_.make("northbound.ogg", {"Northbound Train", "Ada Stone", "Night Lines"}, 215);
    ASSERT_TRUE(song);
    auto follower = follow();
    auto mpv = MpvPlayer::start({song->string()}, {"--start=3.5"});
    ASSERT_TRUE(mpv);
    auto row = follower->rowWithText("Steel and steam along the coast");
    ASSERT_TRUE(row) << follower->errors();
    EXPECT_EQ((*row)["source"], "lrclib");
    const double time = (*row)["time"];
    EXPECT_GE(time, 5.0 - 0.001);
    EXPECT_LE(time, 5.0 + 0.1);
    EXPECT_THAT(contents(cached("Ada Stone - Northbound Train.lrc")), HasSubstr("[00:05.00] Steel and steam"));
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 0u) << "the lyrics site is not asked after timed lyrics";
}

// The row says "instrumental" where a line would be, and so does the status.
TEST_F(FollowLrclibTest, AnInstrumentalIsToldAsSuch) {
    auto player = ScriptedPlayer::start(
        "scripted", playerState("Playing", 0, metadata("Interlude for Strings", "Ada Stone", 94000000, "/1")));
    ASSERT_TRUE(player);
    auto follower = follow();
    auto row = follower->rowWithText("instrumental");
    ASSERT_TRUE(row) << follower->errors();
    EXPECT_EQ((*row)["source"], "lrclib");
    EXPECT_EQ((*row)["instrumental"], true);
    EXPECT_THAT(follower->errors(), HasSubstr("instrumental: no words in the lyrics (lrclib)"));
    EXPECT_TRUE(fs::exists(cached("Ada Stone - Interlude for Strings.instrumental"))) << "kept as such";
}

// The player's untimed text shows, marked, while the database is still asked (a 503 asked again
// a second later); its synced lyrics then take its place.
TEST_F(FollowLrclibTest, ThePlayersPlainTextShowsUntilTheDatabasesTimedLyricsCome) {
    json fields = metadata("fault-overloaded-once", "Ann Meanwhile", 60000000, "/1")[1];
    fields["xesam:asText"] = typed("s", "Just the words\nof a song\n");
    auto player = ScriptedPlayer::start("scripted", playerState("Paused", 500000, typed("a{sv}", fields)));
    ASSERT_TRUE(player);
    auto follower = follow();
    auto row = follower->rowWhere([](const json& each) { return each["source"] != ""; });
    ASSERT_TRUE(row) << follower->errors();
    EXPECT_EQ((*row)["source"], "player");
    EXPECT_EQ((*row)["text"], "");
    EXPECT_THAT(follower->errors(), HasSubstr("lyrics without timing (player), still looking"));
    row = follower->rowWhere([](const json& each) { return each["source"] == "lrclib"; });
    ASSERT_TRUE(row) << follower->errors();
    EXPECT_EQ((*row)["text"], "After the storm, line 1");
}

}  // namespace
}  // namespace quillo::player::testing
