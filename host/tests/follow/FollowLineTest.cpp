// `quillo follow --line` as a status bar reads it, in each of its shapes, against a scripted
// player on a bus of the test's own: what it says of a paused or stopped player, a blank line, a
// new file told by its name first, and a player already there at the start.
#include "FollowLines.h"
#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "ScriptedPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace quillo::player::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Lines far apart: where the clock is does not depend on how fast the machine is.
constexpr const char* slowLyrics = "[ti:Song]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n"
                                   "[00:00.50]one\n[00:10.00]two\n[00:20.00]three\n[00:30.00]four\n[00:40.00]five\n";

// What a row says: the player's status and the line's text.
struct Said {
    std::string status;
    std::string text;
    bool operator==(const Said&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Said& said) { return out << said.status << "|" << said.text; }

Said fromJson(const std::string& row) {
    const json read = json::parse(row);
    return {read["status"], read["text"]};
}
// One JSON object a row with waybar's four fields, and nothing else.
Said fromWaybar(const std::string& row) {
    const json read = json::parse(row);
    std::vector<std::string> keys;
    for (const auto& [key, value] : read.items()) keys.push_back(key);
    EXPECT_THAT(keys, ::testing::UnorderedElementsAre("text", "tooltip", "class", "alt")) << row;
    EXPECT_EQ(read["alt"], read["class"]) << row;
    return {read["class"], read["text"]};
}
Said fromFormat(const std::string& row) {
    const size_t bar = row.find('|');
    return {row.substr(0, bar), bar == std::string::npos ? "" : row.substr(bar + 1)};
}
Said fromText(const std::string& row) { return {"", row}; }

struct Shape {
    const char* name;
    std::vector<std::string> options;
    Said (*read)(const std::string& row);
    bool tellsStatus;
};

const Shape shapes[] = {
    {"--json", {"--json"}, fromJson, true},
    {"--json=waybar", {"--json=waybar"}, fromWaybar, true},
    {"--format", {"--format", "{status}|{text}"}, fromFormat, true},
    {"the line alone", {}, fromText, false},
};

class FollowLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        ::setenv("XDG_CACHE_HOME", (scratch_.folder() / "cache").c_str(), 1);
    }

    // A track "Song" by "Ann" with the player's own lyrics.
    static json track(const std::string& lyrics, const std::string& title = "Song") {
        json fields = metadata(title, "Ann", 60000000, "/song/1")[1];
        fields["xesam:asText"] = typed("s", lyrics);
        return typed("a{sv}", fields);
    }
    std::optional<ScriptedPlayer> player(const std::string& status, double seconds, const json& metadata) {
        auto player = ScriptedPlayer::start("scripted", playerState(status, std::llround(seconds * 1e6), metadata));
        EXPECT_TRUE(player);
        return player;
    }
    std::optional<FollowLines> follow(const std::vector<std::string>& shape = {"--json"}) {
        auto child = FollowLines::start({"--no-find"}, scratch_.folder() / "errors", shape);
        EXPECT_TRUE(child);
        return child;
    }
    // Reads rows until one says `wanted`; what the ones before it said goes to `passed`.
    static bool readUntil(FollowLines& follower, const Shape& shape, const Said& wanted, std::vector<Said>* passed = nullptr) {
        while (auto row = follower.process().readLine()) {
            const Said said = shape.read(*row);
            if (said == wanted) return true;
            if (passed) passed->push_back(said);
        }
        return false;
    }

    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio scratch_;
};

TEST_F(FollowLineTest, EachShapeTellsPlayingPausedStoppedAndNone) {
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        auto scripted = player("Playing", 0.7, track(slowLyrics));
        ASSERT_TRUE(scripted);
        auto follower = follow(shape.options);
        const auto said = [&](const char* status, const char* text) { return Said{shape.tellsStatus ? status : "", text}; };
        ASSERT_TRUE(readUntil(*follower, shape, said("playing", "one")));

        ASSERT_TRUE(scripted->set({{"PlaybackStatus", typed("s", "Paused")}}));
        // The line alone stays the lyrics' text: a pause prints nothing there.
        if (shape.tellsStatus) { EXPECT_EQ(shape.read(follower->process().readLine().value_or("")), said("paused", "one")); }
        // Stopped, though the player still tells its track and where it was.
        ASSERT_TRUE(scripted->set({{"PlaybackStatus", typed("s", "Stopped")}}));
        EXPECT_EQ(shape.read(follower->process().readLine().value_or("")), said("stopped", ""));
        scripted->quit();
        EXPECT_EQ(shape.read(follower->process().readLine().value_or("")), said("none", ""));
    }
}

TEST_F(FollowLineTest, TheWaybarTooltipNamesTheTrackAndWhereItsLyricsCameFrom) {
    auto scripted = player("Paused", 0.7, track(slowLyrics, "Salt & <Sugar> \"live\"\x1b[2J"));
    ASSERT_TRUE(scripted);
    auto follower = follow({"--json=waybar"});
    std::optional<json> row;
    while (auto line = follower->process().readLine()) {
        row = json::parse(*line);
        if ((*row)["text"] == "one") break;
    }
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["tooltip"], "Salt & <Sugar> \"live\" [2J \u2014 Ann\nlyrics: player");
    EXPECT_EQ((*row)["class"], "paused");
}

// A stopped player may keep telling its last track; it shows no line however its position is
// read or moved, and its clock stands still until it plays again.
TEST_F(FollowLineTest, AStoppedPlayerShowsNoLineAndItsClockStandsStill) {
    auto scripted = player("Playing", 0.7, track(slowLyrics));
    ASSERT_TRUE(scripted);
    auto follower = follow();
    ASSERT_TRUE(follower->rowWithText("one"));
    ASSERT_TRUE(scripted->set({{"PlaybackStatus", typed("s", "Stopped")}}));
    auto row = follower->rowWhere([](const json&) { return true; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["status"], "stopped");
    EXPECT_EQ((*row)["text"], "");
    EXPECT_EQ((*row)["title"], "Song");

    ASSERT_TRUE(scripted->seeked(10500000));  // where "two" is sung
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(scripted->set({{"Volume", typed("d", 0.5 + i * 0.1)}}));  // each read again
    EXPECT_FALSE(follower->rowWhere([](const json&) { return true; }, nullptr, 1500ms)) << "a row while stopped";

    ASSERT_TRUE(scripted->set({{"PlaybackStatus", typed("s", "Paused")}}));
    row = follower->rowWhere([](const json&) { return true; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["status"], "paused");
    EXPECT_EQ((*row)["text"], "two");
    EXPECT_NEAR((*row)["time"].get<double>(), 10.5, 0.01) << "the clock ran while stopped";
}

TEST_F(FollowLineTest, ABlankLineIsAnEmptyRow) {
    const std::string lyrics = "[ti:Song]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n"
                               "[00:00.50]one\n[00:01.00]\n[00:01.50]three\n[00:02.00]four\n[00:02.50]five\n";
    const struct {
        Shape shape;
        Said blank;
        Said after;
    } cases[] = {
        {shapes[3], {"", ""}, {"", "three"}},
        {{"--format", {"--format", "{source}|{text}"}, fromFormat, true}, {"player", ""}, {"player", "three"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape.name);
        auto scripted = player("Playing", 0.6, track(lyrics));
        ASSERT_TRUE(scripted);
        auto follower = follow(c.shape.options);
        std::vector<Said> rows;
        ASSERT_TRUE(readUntil(*follower, c.shape, c.after, &rows));
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows.back(), c.blank);
        EXPECT_EQ(rows[rows.size() - 2].text, "one");
    }
    auto scripted = player("Paused", 1.2, track(lyrics));
    ASSERT_TRUE(scripted);
    auto follower = follow();
    const auto row = follower->rowWhere([](const json& row) { return row["source"] == "player"; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["text"], "");
    EXPECT_EQ((*row)["lines"], json::array());
}

// mpv-mpris tells a new file by its name alone (as the title, without an artist), then its tags.
TEST_F(FollowLineTest, ANewFileIsShownOnceItsTagsCameNeverByItsNameForAMoment) {
    auto scripted = player("Playing", 0.7, track(slowLyrics));
    ASSERT_TRUE(scripted);
    auto follower = follow();
    ASSERT_TRUE(follower->rowWithText("one"));
    const std::string url = fileUri(scratch_.folder() / "02 Second.ogg");
    const json named = typed("a{sv}", {{"mpris:trackid", typed("o", "/2")}, {"xesam:url", typed("s", url)},
                                       {"xesam:title", typed("s", "02 Second.ogg")}});
    json tagged = metadata("Second", "Bo", 60000000, "/2");
    tagged[1]["xesam:url"] = typed("s", url);
    ASSERT_TRUE(scripted->set({{"Metadata", named}}));
    ASSERT_TRUE(scripted->set({{"Metadata", tagged}}));
    std::vector<json> passed;
    const auto row = follower->rowOfTitle("Second", &passed);
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["artist"], "Bo");
    for (const auto& each : passed) EXPECT_EQ(each["title"], "Song") << each.dump();

    // A file without tags keeps its name: shown so once they did not come.
    ASSERT_TRUE(scripted->set({{"Metadata", typed("a{sv}", {{"mpris:trackid", typed("o", "/3")},
                                                           {"xesam:url", typed("s", fileUri(scratch_.folder() / "Mira Vale - Salt.ogg"))},
                                                           {"xesam:title", typed("s", "Mira Vale - Salt.ogg")}})}}));
    const auto untagged = follower->rowOfTitle("Salt");
    ASSERT_TRUE(untagged);
    EXPECT_EQ((*untagged)["artist"], "Mira Vale");
}

TEST_F(FollowLineTest, APlayerOnTheBusAtTheStartIsInTheFirstRow) {
    auto scripted = player("Paused", 0.7, track(slowLyrics));
    ASSERT_TRUE(scripted);
    auto follower = follow();
    const auto first = follower->rowWhere([](const json&) { return true; });
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["title"], "Song");
    EXPECT_EQ((*first)["status"], "paused");
    // Said before the row it comes with.
    EXPECT_THAT(follower->errors(), ::testing::Not(::testing::HasSubstr("no player")));
}

}  // namespace
}  // namespace quillo::player::testing
