/*
 * Runs the follow command as a child process and reads the rows it prints while a player plays,
 * pauses, seeks, stops or quits. The fixture makes two tagged audio files with lyrics beside them;
 * mpv plays them as a playlist, and a scripted player serves where the state told must be exact.
 * Bus and cache folder reach the children through the environment, so both are set up before any
 * child starts. Rows are used up as they are read: each wait goes on from where the last one
 * ended, and a test's steps depend on their order.
 */
#include "FollowLines.h"
#include "MpvPlayer.h"
#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "ScriptedPlayer.h"
#include "lyrics/sources/LyricsCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quillo::player::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Five lines half a second apart; a valid LRC text wants a few tags besides.
constexpr const char* firstLyrics =
    "[ti:First Song]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n"
    "[00:00.50]one\n[00:01.00]two\n[00:01.50]three\n[00:02.00]four\n[00:02.50]five\n";
// Shares no line text with the first track, so the text of a row alone tells which track it
// belongs to.
constexpr const char* secondLyrics =
    "[ti:Second Song]\n[ar:Bo]\n[al:Rivers]\n[by:test]\n"
    "[00:00.40]uno\n[00:00.80]dos\n[00:01.20]tres\n[00:01.60]cuatro\n[00:02.00]cinco\n";

// In seconds, and to be kept in step with the stamps above: [00:01.50] is 1.5.
const std::map<std::string, double> lineTimes = {{"one", 0.5}, {"two", 1.0},  {"three", 1.5}, {"four", 2.0},
                                                 {"five", 2.5}, {"uno", 0.4}, {"dos", 0.8},   {"tres", 1.2},
                                                 {"cuatro", 1.6}, {"cinco", 2.0}};

// `quillo follow --line --json --no-find` against real mpv on a bus of the test's own, each
// track with an .lrc file beside it; its cache in a folder of the test's own.
class FollowCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        first_ = audio_.make("first.ogg", {"First Song", "Ann", "Rivers"}, 4);
        second_ = audio_.make("second.ogg", {"Second Song", "Bo", ""}, 3);
        ASSERT_TRUE(first_ && second_);
        // Has the audio file's name up to the extension, which is how the lyrics are found beside
        // it.
        std::ofstream(audio_.folder() / "first.lrc") << firstLyrics;
        std::ofstream(audio_.folder() / "second.lrc") << secondLyrics;
        ::setenv("XDG_CACHE_HOME", (audio_.folder() / "cache").c_str(), 1);
    }

    // Uses EXPECT, as ASSERT can only stand in functions that return void; an empty result is
    // therefore handed on to the caller.
    std::optional<FollowLines> follow(const std::vector<std::string>& options = {}) {
        std::vector<std::string> all = {"--no-find"};
        all.insert(all.end(), options.begin(), options.end());
        auto child = FollowLines::start(all, audio_.folder() / "errors");
        EXPECT_TRUE(child);
        return child;
    }
    // The first file is always ahead of the second, so "next" leads from First Song to Second
    // Song.
    std::optional<MpvPlayer> mpv(const std::vector<std::string>& options = {}) {
        auto player = MpvPlayer::start({first_->string(), second_->string()}, options);
        EXPECT_TRUE(player);
        return player;
    }
    // Held by the fixture, so the bus outlives the players and followers, which are locals of the
    // tests.
    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio audio_;
    // Filled in SetUp, which fails the test if either is missing; the tests may dereference them
    // unchecked.
    std::optional<fs::path> first_, second_;
};

TEST_F(FollowCommandTest, EachLineComesAtItsTime) {
    // Started ahead of the player, since the first line is due only half a second into the track.
    auto follower = follow();
    auto player = mpv();
    std::vector<std::string> seen;
    for (const char* text : {"one", "two", "three", "four", "five"}) {
        auto row = follower->rowWithText(text);
        ASSERT_TRUE(row) << text;
        EXPECT_EQ((*row)["title"], "First Song");
        EXPECT_EQ((*row)["artist"], "Ann");
        EXPECT_EQ((*row)["source"], "file");
        // The player's clock when the line was printed: at most a tenth late, never early.
        const double time = (*row)["time"];
        // The thousandth allows for rounding: "three", due at 1.5, passes from 1.499 to 1.6.
        EXPECT_GE(time, lineTimes.at(text) - 0.001) << text;
        EXPECT_LE(time, lineTimes.at(text) + 0.1) << text;
    }
}

TEST_F(FollowCommandTest, PausedNothingChangesASeekJumpsTheNextTrackBringsItsLyrics) {
    auto follower = follow();
    auto player = mpv({"--pause"});
    ASSERT_TRUE(follower->rowOfTitle("First Song"));  // loaded, before its first line
    // 1.7 s lies between "three" at 1.5 and "four" at 2.0; since mpv is paused, it stays there.
    ASSERT_TRUE(playerctl("mpv", {"position", "1.7"}));
    ASSERT_TRUE(follower->rowWithText("three"));

    // Paused: a change of volume must be told, and moves no line.
    ASSERT_TRUE(playerctl("mpv", {"volume", "0.5"}));
    // Still paused, the second track stands at its start, before "uno" at 0.4, hence the empty
    // text expected below.
    ASSERT_TRUE(playerctl("mpv", {"next"}));
    std::vector<json> passed;
    auto row = follower->rowOfTitle("Second Song", &passed);
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["text"], "");
    // These are the rows since "three" was read; one that repeated it after the change of volume
    // would be caught here.
    for (const auto& each : passed) EXPECT_EQ(each["text"], "") << each.dump();

    // Between "dos" at 0.8 and "tres" at 1.2.
    ASSERT_TRUE(playerctl("mpv", {"position", "0.9"}));
    row = follower->rowWithText("dos");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["artist"], "Bo");
}

// `playerctl stop`: the mpv stopped is shown so, and stays followed while another player is only
// paused, until that one plays.
TEST_F(FollowCommandTest, AStoppedMpvIsShownStoppedAndFollowedUntilAnotherPlays) {
    auto other = ScriptedPlayer::start("other", playerState("Paused", 0, metadata("Other Song", "Bo", 60000000)));
    ASSERT_TRUE(other);
    // Without --idle=yes mpv would exit on stop and leave the bus, and there would be no stopped
    // player to follow.
    auto playing = mpv({"--idle=yes"});
    auto follower = follow();
    ASSERT_TRUE(follower->rowWithText("one"));
    ASSERT_TRUE(playerctl("mpv", {"stop"}));
    // Passes over rows still marked playing, as further lines may have been printed before the
    // stop took effect.
    auto row = follower->rowWhere([](const json& row) { return row["status"] != "playing"; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["status"], "stopped");
    EXPECT_EQ((*row)["text"], "");

    ASSERT_TRUE(other->set({{"PlaybackStatus", typed("s", "Playing")}}));
    std::vector<json> passed;
    row = follower->rowOfTitle("Other Song", &passed);
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["status"], "playing");
    // A row marked paused here would mean the other player was taken up before it played.
    for (const auto& each : passed) EXPECT_EQ(each["status"], "stopped") << each.dump();
}

// mpv names an untagged file by its file name: the track is looked up as the artist and title
// that name holds, here found in the cache under them.
TEST_F(FollowCommandTest, AnUntaggedFileIsLookedUpByTheNamesInItsFileName) {
    auto untagged = audio_.make("Mira Vale - Salt & Sugar.ogg", {}, 4);
    ASSERT_TRUE(untagged);
    quillo::lyrics::TrackInfo named;
    named.title = "Salt & Sugar";
    named.artists = {"Mira Vale"};
    std::string error;
    // The folder is quillo/lyrics below the XDG_CACHE_HOME set in SetUp, so the follower finds the
    // entry there.
    ASSERT_TRUE(quillo::lyrics::LyricsCache(audio_.folder() / "cache" / "quillo" / "lyrics").write(named, firstLyrics, error))
        << error;
    // Asks for the cache alone, so the lyrics can only come from the entry written under the two
    // names split from the file name at " - ".
    auto follower = follow({"--source", "cache"});
    auto player = MpvPlayer::start({untagged->string()}, {});
    ASSERT_TRUE(player);
    auto row = follower->rowWithText("two");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["title"], "Salt & Sugar");
    EXPECT_EQ((*row)["artist"], "Mira Vale");
    EXPECT_EQ((*row)["source"], "cache");
}

TEST_F(FollowCommandTest, WaitsForAPlayerAndForTheNextWhenOneQuits) {
    auto follower = follow();
    // Reads the very first row as it is, where the rowWith helpers would pass over rows that do
    // not match.
    auto row = follower->process().readLine();
    ASSERT_TRUE(row);
    EXPECT_EQ(json::parse(*row)["title"], "") << "no player yet";

    auto first = mpv({"--pause", "--start=1.2"});
    ASSERT_TRUE(follower->rowWithText("two"));
    first->quit();
    auto gone = follower->rowWithText("");
    ASSERT_TRUE(gone);
    EXPECT_EQ((*gone)["title"], "");

    // Another start position than the first player's: 1.2 gives "two" and 1.7 gives "three", so
    // the row awaited cannot be left over from the one that quit.
    auto second = mpv({"--pause", "--start=1.7"});
    EXPECT_TRUE(follower->rowWithText("three"));
}

TEST_F(FollowCommandTest, ThePlayersOwnLyricsAreTakenWhenTheyComeLate) {
    json track = metadata("Late Song", "Cy", 60000000, "/late/1");
    auto player = ScriptedPlayer::start("scripted", playerState("Paused", 1200000, track));
    ASSERT_TRUE(player);
    auto follower = follow();
    auto row = follower->rowOfTitle("Late Song");
    ASSERT_TRUE(row);
    // An empty source shows that the track was told before any lyrics were found for it.
    EXPECT_EQ((*row)["source"], "");

    // Only the lyrics are added; the track id and title stay, so this is news about the same track
    // and not a new one.
    track[1]["xesam:asText"] = typed("s", firstLyrics);
    ASSERT_TRUE(player->set({{"Metadata", track}}));
    row = follower->rowWithText("two");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["source"], "player");
    EXPECT_EQ((*row)["title"], "Late Song");
}

TEST_F(FollowCommandTest, WithoutASessionBusItSaysSoAndEnds) {
    const std::string address = bus_->address();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillo-bus", 1);
    // A child gets its environment when it is started, so the good address can be put back at once
    // without reaching this follower.
    auto follower = follow();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    EXPECT_EQ(follower->process().wait(), 1);
}

TEST_F(FollowCommandTest, OutputThatCannotBeWrittenEndsIt) {
    // SIGPIPE ignored, as some launchers and status bars start their modules.
    const std::string follow = std::string("trap '' PIPE; ") + QUILLO_EXECUTABLE + " --no-greetings follow --line --no-find";
    const struct {
        const char* name;
        std::string command;
        // What the shell prints for the command. 141 is 128 + 13, the way a shell reports an end
        // by SIGPIPE; an ignored signal stays ignored in programs the shell starts, so this status
        // does not come about by default.
        const char* status;
        const char* message;  // none: quietly
    } cases[] = {
        {"a full disk", follow + " > /dev/full; echo $?", "1", "quillo: cannot write to standard output: No space left on device\n"},
        {"a reader that has gone", follow + " | true; echo ${PIPESTATUS[0]}", "141", nullptr},
    };
    json fields = metadata("First Song", "Ann", 4000000, "/song/1")[1];
    fields["xesam:url"] = typed("s", fileUri(*first_));
    // Playing from 0, so that rows keep coming: the first may be written before the reader has
    // gone, a later one then meets the closed pipe.
    auto player = ScriptedPlayer::start("scripted", playerState("Playing", 0, typed("a{sv}", fields)));
    ASSERT_TRUE(player);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path errors = audio_.folder() / "errors";
        // Needs bash, as PIPESTATUS is its own; element 0 is the status of the follower and not of
        // `true`.
        auto shell = ChildProcess::start({"bash", "-c", c.command}, ChildProcess::Pipes::inputAndOutput, errors);
        ASSERT_TRUE(shell);
        // The status is echoed only after the command has ended, so one that runs on gives no line
        // within ten seconds and is reported as "still running".
        EXPECT_EQ(shell->readLine(std::chrono::seconds(10)).value_or("still running"), c.status);
        std::ifstream file(errors);
        const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (c.message) { EXPECT_THAT(said, ::testing::HasSubstr(c.message)); }
        if (!c.message) { EXPECT_THAT(said, ::testing::Not(::testing::HasSubstr("standard output"))); }
    }
}

}  // namespace
}  // namespace quillo::player::testing
