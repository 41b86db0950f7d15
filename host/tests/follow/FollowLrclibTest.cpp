// `quillo follow --line --json` with every source, against the sample site's stand-in of the open
// lyrics database: a track only it knows, with real mpv; an instrumental and plain lyrics.
#include "FollowLines.h"
#include "FollowSiteTest.h"
#include "MpvPlayer.h"
#include "ScriptedPlayer.h"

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

class FollowLrclibTest : public FollowSiteTest {
protected:
    std::optional<FollowLines> follow(const std::vector<std::string>& shape = {"--json"},
                                      const std::string& errors = "errors") {
        auto child = FollowLines::start({"--set", "LrclibURLBase=" + site().lrclibBase(), "--set",
                                         "MercuryURLBase=" + site().lyricsBase()},
                                        audio_.folder() / errors, shape);
        EXPECT_TRUE(child);
        return child;
    }
    fs::path cached(const std::string& name) const { return cache_ / "quillo" / "lyrics" / name; }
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

// What a row tells of the lyrics: where they came from, whether later sources are still asked
// for timed ones, and the line.
struct Told {
    std::string source;
    bool looking = false;
    std::string text;
};

// "looking" is there only while it is so, and true.
Told fromLineRow(const json& row) {
    EXPECT_TRUE(!row.contains("looking") || row["looking"] == true) << row;
    return {row["source"], row.contains("looking"), row["text"]};
}

// The tooltip names the source and says it is still looking; class is the status alone, else a
// list with "looking".
Told fromWaybarRow(const json& row) {
    const std::string tooltip = row["tooltip"];
    const size_t named = tooltip.find("lyrics: ");
    const std::string source = named == std::string::npos ? "" : tooltip.substr(named + 8, tooltip.find(',', named) - named - 8);
    const bool listed = row["class"].is_array();
    EXPECT_EQ(listed, tooltip.find("still looking") != std::string::npos) << row;
    EXPECT_EQ(row["class"], listed ? json::array({row["alt"], "looking"}) : row["alt"]) << row;
    return {source, listed, row["text"]};
}

struct RowShape {
    const char* name;
    std::vector<std::string> options;
    Told (*read)(const json& row);
};

const RowShape rowShapes[] = {
    {"--json", {"--json"}, fromLineRow},
    {"--json=waybar", {"--json=waybar"}, fromWaybarRow},
};

// The player's untimed text shows, marked as still looking, while the database is still asked (a
// 503 asked again a second later); its synced lyrics then take its place, no longer looking.
TEST_F(FollowLrclibTest, ThePlayersPlainTextShowsUntilTheDatabasesTimedLyricsCome) {
    for (size_t i = 0; i < std::size(rowShapes); ++i) {
        const RowShape& shape = rowShapes[i];
        SCOPED_TRACE(shape.name);
        // An artist and a cache of its own: the stand-in answers 503 once for each name.
        const std::string artist = "Ann Meanwhile " + std::to_string(i + 1);
        ::setenv("XDG_CACHE_HOME", (audio_.folder() / ("cache" + std::to_string(i))).c_str(), 1);
        json fields = metadata("fault-overloaded-once", artist, 60000000, "/1")[1];
        fields["xesam:asText"] = typed("s", "Just the words\nof a song\n");
        auto player = ScriptedPlayer::start("scripted", playerState("Paused", 500000, typed("a{sv}", fields)));
        ASSERT_TRUE(player);
        auto follower = follow(shape.options, "errors" + std::to_string(i));
        ASSERT_TRUE(follower);
        auto row = follower->rowWhere([&](const json& each) { return shape.read(each).source != ""; });
        ASSERT_TRUE(row) << follower->errors();
        Told told = shape.read(*row);
        EXPECT_EQ(told.source, "player");
        EXPECT_TRUE(told.looking);
        EXPECT_EQ(told.text, "");
        EXPECT_THAT(follower->errors(), HasSubstr("lyrics without timing (player), still looking"));
        row = follower->rowWhere([&](const json& each) { return shape.read(each).source == "lrclib"; });
        ASSERT_TRUE(row) << follower->errors();
        told = shape.read(*row);
        EXPECT_EQ(told.text, "After the storm, line 1");
        EXPECT_FALSE(told.looking);
    }
}

}  // namespace
}  // namespace quillo::player::testing
