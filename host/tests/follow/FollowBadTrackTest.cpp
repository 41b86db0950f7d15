// Tracks a player describes badly or oddly, as `quillo follow` meets them: a clear message or the
// next source, and nothing written anywhere.
#include "FollowLines.h"
#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "ScriptedPlayer.h"
#include "lyrics/sources/LyricsCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace quillo::player::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Collects paths only, so comparing two results notices what was made or removed, not changed
// contents. Folders are entries too, so even an empty new folder shows up.
std::set<fs::path> filesIn(const fs::path& folder) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) files.insert(entry.path());
    return files;
}

struct BadTrack {
    const char* name;
    // Makes the folder's files and changes the metadata fields of a track "Song" by "Ann" at
    // FOLDER/song.ogg; the cache holds "from the cache" for it.
    std::function<void(const fs::path& folder, json& fields)> make;
    const char* firstText;  // the first line shown
    const char* source;
    // "SONG" in a note is a placeholder for the path of the song without its extension, known only
    // once the scratch folder exists.
    const char* note;  // what standard error says; empty: nothing to check
};

const std::vector<BadTrack>& badTracks() {
    static const std::vector<BadTrack> cases = {
        {"a track with no title, an .lrc beside it",
         [](const fs::path& folder, json& fields) {
             // The temporary stream closes at the end of the statement, so the text is on disk
             // before the follower starts.
             std::ofstream(folder / "song.lrc") << lrcSaying("from the file");
             fields.erase("xesam:title");
         },
         "from the file", "file", ""},
        {"a stream: no local lookup, though a file of its name is there",
         [](const fs::path& folder, json& fields) {
             std::ofstream(folder / "song.lrc") << lrcSaying("from the file");
             // The address ends in the very path that has an .lrc beside it, so only the http
             // scheme can keep the local file from being used.
             fields["xesam:url"] = typed("s", "http://127.0.0.1:9/" + (folder / "song.ogg").string());
         },
         "from the cache", "cache", ""},
        {"a binary .lrc beside the file",
         [](const fs::path& folder, json&) {
             // The explicit length of 14 keeps the zero bytes; without it the string would end at
             // the first of them, after four characters.
             std::ofstream(folder / "song.lrc", std::ios::binary) << std::string("ID3\x04\0\0\0\0\0\0\xFF\xFB\x90\0", 14);
         },
         "from the cache", "cache", "skipped SONG.lrc: not a text file"},
        {"a FIFO for the .lrc beside the file",
         [](const fs::path& folder, json&) { ASSERT_EQ(::mkfifo((folder / "song.lrc").c_str(), 0600), 0); },
         "from the cache", "cache", "skipped SONG.lrc"},
        {"a file address with \"..\"",
         [](const fs::path& folder, json& fields) {
             std::ofstream(folder / "song.lrc") << lrcSaying("from the file");
             fields["xesam:url"] = typed("s", fileUri(folder / "song.ogg").replace(7, 0, "/tmp/.."));
         },
         "from the cache", "cache", "not a plain absolute path"},
        {"a length of 0",
         [](const fs::path& folder, json& fields) {
             std::ofstream(folder / "song.lrc") << lrcSaying("from the file");
             fields["mpris:length"] = typed("x", 0);
         },
         "from the file", "file", ""},
    };
    return cases;
}

// `quillo follow --line --json --no-find` against a scripted player on a bus of the test's own.
class FollowBadTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
    }

    std::unique_ptr<PrivateSessionBus> bus_;
};

TEST_F(FollowBadTrackTest, GivesAClearMessageOrTheNextSourceAndWritesNothing) {
    for (const auto& each : badTracks()) {
        SCOPED_TRACE(each.name);
        // A new scratch folder for each case, so no .lrc, FIFO or cache entry of one case can
        // answer for the next.
        SampleAudio scratch;
        const fs::path folder = scratch.folder() / "music";
        fs::create_directories(folder);
        ::setenv("XDG_CACHE_HOME", (scratch.folder() / "cache").c_str(), 1);
        // Title and artist match those the player tells, which makes this entry the next source
        // when the file beside the track is not used. It is written before the first listing and
        // so counts as already there.
        lyrics::TrackInfo cached;
        cached.title = "Song";
        cached.artists = {"Ann"};
        std::string error;
        ASSERT_TRUE(lyrics::LyricsCache(scratch.folder() / "cache" / "quillo" / "lyrics")
                        .write(cached, lrcSaying("from the cache"), error));
        // Element 1 of what metadata() returns is the object of fields; it is edited here and
        // wrapped as a{sv} again for the player.
        json fields = metadata("Song", "Ann", 60000000, "/song/1")[1];
        fields["xesam:url"] = typed("s", fileUri(folder / "song.ogg"));
        // Runs after the default address is set, so that a case can replace or erase any field.
        each.make(folder, fields);
        const auto before = filesIn(scratch.folder());

        // Positions are in microseconds: paused at 0.7 s, the first line is the current one and
        // stays so however slowly the test runs.
        auto player = ScriptedPlayer::start("scripted", playerState("Paused", 700000, typed("a{sv}", fields)));
        ASSERT_TRUE(player);
        auto follower = FollowLines::start({"--no-find"}, scratch.folder() / "errors");
        ASSERT_TRUE(follower);
        auto row = follower->rowWithText(each.firstText);
        ASSERT_TRUE(row);
        EXPECT_EQ((*row)["source"], each.source);
        std::string note = each.note;
        // For example, "skipped SONG.lrc" becomes "skipped <folder>/song.lrc" with the real folder
        // in it.
        if (const auto at = note.find("SONG"); at != std::string::npos) note.replace(at, 4, (folder / "song").string());
        if (!note.empty()) {
            EXPECT_THAT(follower->errors(), HasSubstr(note));
        }

        follower->process().terminate();
        auto after = filesIn(scratch.folder());
        // The follower's standard error goes to this file, made after the first listing; it is the
        // one new path allowed.
        after.erase(scratch.folder() / "errors");
        EXPECT_EQ(after, before) << "nothing written, nothing made";
    }
}

// The position goes 2.2 s, 1.2 s, 0.6 s and then below zero, each time against the player's paused
// state, so only the seek signals can bring new rows.
TEST_F(FollowBadTrackTest, APositionThatJumpsBackShowsTheEarlierLine) {
    SampleAudio scratch;
    ::setenv("XDG_CACHE_HOME", (scratch.folder() / "cache").c_str(), 1);
    std::ofstream(scratch.folder() / "song.lrc") << lrcSaying("one");
    json fields = metadata("Song", "Ann", 60000000, "/song/1")[1];
    fields["xesam:url"] = typed("s", fileUri(scratch.folder() / "song.ogg"));
    auto player = ScriptedPlayer::start("scripted", playerState("Paused", 2200000, typed("a{sv}", fields)));
    ASSERT_TRUE(player);
    auto follower = FollowLines::start({"--no-find"}, scratch.folder() / "errors");
    ASSERT_TRUE(follower);
    ASSERT_TRUE(follower->rowWithText("line 4"));

    ASSERT_TRUE(player->seeked(1200000));
    // The condition accepts whatever row comes next, so a wrong line shown for a moment after the
    // jump fails the test too.
    auto row = follower->rowWhere([](const json&) { return true; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["text"], "line 2");
    ASSERT_TRUE(player->seeked(600000));
    row = follower->rowWhere([](const json&) { return true; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["text"], "one");
    // A position below zero lies before every time stamp; a row must still come, with empty text,
    // to clear the line shown.
    ASSERT_TRUE(player->seeked(-5000000));
    row = follower->rowWhere([](const json&) { return true; });
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["text"], "") << "before the first line";
}

TEST_F(FollowBadTrackTest, ControlCharactersOfThePlayersTextsReachNoField) {
    SampleAudio scratch;
    ::setenv("XDG_CACHE_HOME", (scratch.folder() / "cache").c_str(), 1);
    // ESC, OSC 52 and BEL, CR and LF, C1 controls (CSI, OSC, NEL), bidi overrides and isolates.
    json fields = metadata("Song\x1B]52;c;eA==\x07\r\n\u009B\u202EX", "Ann\u009D\u2066", 60000000, "/song/1")[1];
    // The literal is split after \x1B because a hex escape takes all hex digits that follow:
    // unsplit, the 7 would become part of it.
    fields["xesam:asText"] = typed("s", lrcSaying("from\x1B" "7 the\u0085 player\u202E"));
    auto player = ScriptedPlayer::start("scripted", playerState("Paused", 700000, typed("a{sv}", fields)));
    ASSERT_TRUE(player);
    auto follower = FollowLines::start({"--no-find"}, scratch.folder() / "errors");
    ASSERT_TRUE(follower);
    // In lyrics the control characters vanish without a trace: ESC goes and "from" meets "7", and
    // U+0085 leaves the single space that was there.
    const auto row = follower->rowWithText("from7 the player");
    ASSERT_TRUE(row) << "the player's lyrics refused";
    EXPECT_EQ((*row)["source"], "player");
    // In a title each control character becomes a space, while bidi marks are dropped: ESC gives
    // one space, then BEL, CR, LF and U+009B give four, and U+202E none before the X.
    EXPECT_EQ((*row)["title"], "Song ]52;c;eA==    X");
    EXPECT_EQ((*row)["artist"], "Ann ");
}

// Seconds of processor time the process has used.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::vector<std::string> fields;
    while (stat >> field) fields.push_back(field);
    // Index 14 is read below, so 15 fields are needed; a process whose entry cannot be read counts
    // as 0.
    if (fields.size() < 15) return 0;
    // Indexes 13 and 14 are user and kernel time in clock ticks: with 100 ticks a second, 20 and 5
    // make 0.25 s. Splitting at white space finds them as long as the process name, an earlier
    // field, holds no space.
    return static_cast<double>(std::stoll(fields[13]) + std::stoll(fields[14])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

TEST_F(FollowBadTrackTest, AWaitBeyondAnyClockIsWaitedWithoutSpinning) {
    // 200000000 minutes are 1.2e10 seconds, or 1.2e19 nanoseconds, more than a signed 64-bit count
    // can hold (about 9.2e18).
    const std::string far = "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[re:d]\n[ve:e]\n[00:00.50]one\n[200000000:00.00]far\n"
                            "[200000001:00.00]farther\n";
    const struct {
        const char* name;
        // At 1e-12 one second of the track takes 1e12 seconds, too many for 64-bit nanoseconds; at
        // 1e-17 even 64-bit milliseconds overflow.
        double rate;
        std::string lrc;
    } cases[] = {
        {"a rate of 1e-12", 1e-12, lrcSaying("one")},
        {"a rate of 1e-17", 1e-17, lrcSaying("one")},
        {"a line at 200000000 minutes", 1.0, far},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleAudio scratch;
        ::setenv("XDG_CACHE_HOME", (scratch.folder() / "cache").c_str(), 1);
        std::ofstream(scratch.folder() / "song.lrc") << c.lrc;
        json fields = metadata("Song", "Ann", 60000000, "/song/1")[1];
        fields["xesam:url"] = typed("s", fileUri(scratch.folder() / "song.ogg"));
        // It has to be playing: a paused player has no next line to wait for, and the long wait
        // would not arise.
        json state = playerState("Playing", 700000, typed("a{sv}", fields));
        state["Rate"] = typed("d", c.rate);
        auto player = ScriptedPlayer::start("scripted", state);
        ASSERT_TRUE(player);
        auto follower = FollowLines::start({"--no-find"}, scratch.folder() / "errors");
        ASSERT_TRUE(follower);
        ASSERT_TRUE(follower->rowWithText("one"));
        // Taken once the first line has been shown, so the cost of starting up is left out.
        const double before = cpuSeconds(follower->process().pid());
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a span of playing: nothing to wait on
        // A loop that never sleeps would use about 1.5 s of processor time in this span, five
        // times the limit.
        EXPECT_LT(cpuSeconds(follower->process().pid()) - before, 0.3) << "a core used while waiting";
    }
}

}  // namespace
}  // namespace quillo::player::testing
