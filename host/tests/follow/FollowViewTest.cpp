#include "ChildProcess.h"
#include "FollowLines.h"
#include "FollowSiteTest.h"
#include "MpvPlayer.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <sstream>

namespace quillo::player::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The lyrics in GB18030: 河 is BA D3, 灯 B5 C6 (UTF-8 would be E6 B2 B3 and E7 81 AF).
constexpr const char* gb18030Lyrics =
    "[ti:Lanterns]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n"
    "[00:00.50]\xBA\xD3 one\n[00:01.00]\xB5\xC6 two\n[00:01.50]three\n[00:02.00]four\n[00:02.50]five\n";

constexpr const char* cursorShown = "\x1b[?25h";
// Whether `text` came drawn as the view's row below the line sung: that row erased, then dimmed
// (or, on a terminal without colours, indented).
bool drewAsStatusRow(ChildProcess& view, const std::string& text) {
    const auto read = view.readUntil(text);
    if (!read) return false;
    const std::string before = read->substr(0, read->size() - text.size());
    const auto endsWith = [&](std::string_view end) { return before.ends_with(end); };
    return endsWith("\n\r\x1b[2K\x1b[2m") || endsWith("\n\r\x1b[2K  ");
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// `quillo follow`'s view in a terminal of 200 columns, against real mpv on a bus of the test's
// own, keys typed into the terminal; the lyrics site is the sample site on loopback.
class FollowViewTest : public FollowSiteTest {
protected:
    std::optional<ChildProcess> view() {
        auto child = ChildProcess::start({QUILLO_EXECUTABLE, "--no-greetings", "--set",
                                          "MercuryURLBase=" + site().lyricsBase(), "--set",
                                          "LrclibURLBase=" + site().lrclibBase(), "follow"},
                                         ChildProcess::Pipes::terminal);
        EXPECT_TRUE(child);
        return child;
    }
};

TEST_F(FollowViewTest, ANudgeThenSaveWritesTheOffsetIntoTheFileInItsEncoding) {
    auto song = audio_.make("lanterns.ogg", {"Lanterns", "Ann", "Rivers"}, 4);
    ASSERT_TRUE(song);
    const fs::path lrc = audio_.folder() / "lanterns.lrc";
    std::ofstream(lrc, std::ios::binary) << gb18030Lyrics;
    auto player = MpvPlayer::start({song->string()}, {"--pause", "--start=1.2"});
    auto follower = view();

    // The header comes before the lines in each frame, and a paused player draws no more frames.
    ASSERT_TRUE(follower->readUntil("offset +0.0 s"));
    ASSERT_TRUE(follower->readUntil("\xE7\x81\xAF two"));  // shown in UTF-8, highlighted
    ASSERT_TRUE(follower->write("+"));
    ASSERT_TRUE(follower->readUntil("offset +0.1 s"));
    ASSERT_TRUE(follower->write("s"));
    ASSERT_TRUE(follower->readUntil("offset saved in " + lrc.string()));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_TRUE(follower->readUntil(cursorShown)) << "the terminal given back";
    EXPECT_EQ(follower->wait(), 0);

    const std::string saved = contents(lrc);
    EXPECT_EQ(saved.find("[offset:100]"), 0u) << saved;
    EXPECT_NE(saved.find("[00:00.50]\xBA\xD3 one"), std::string::npos) << "still GB18030";
}

TEST_F(FollowViewTest, WordTimedLinesShowWithoutTagsAndANudgeStaysWithItsTrack) {
    auto first = audio_.make("first.ogg", {"Paper Boats", "Ann", "Rivers"}, 4);
    auto second = audio_.make("second.ogg", {"Second Song", "Bo", ""}, 3);
    ASSERT_TRUE(first && second);
    std::ofstream(audio_.folder() / "first.lrc")
        << "[ti:Paper Boats]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n[00:00.50]<00:00.50>Paper <00:01.00>boats\n"
           "[00:01.50]<00:01.50>and <00:01.80>willows\n[00:02.00]three\n[00:02.50]four\n[00:03.00]five\n";
    std::ofstream(audio_.folder() / "second.lrc") << lrcSaying("second");
    auto player = MpvPlayer::start({first->string(), second->string()}, {"--pause", "--start=0.7"});
    auto follower = view();

    ASSERT_TRUE(follower->readUntil("Paper Boats \u2014 Ann  [file, offset +0.0 s]"));
    const auto drawn = follower->readUntil("Paper boats");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->find("<00:"), std::string::npos) << *drawn;
    ASSERT_TRUE(follower->write("+"));
    ASSERT_TRUE(follower->readUntil("Paper Boats \u2014 Ann  [file, offset +0.1 s]"));
    // The nudge belongs to the first track: the next one starts from its own offset.
    ASSERT_TRUE(playerctl("mpv", {"next"}));
    ASSERT_TRUE(follower->readUntil("Second Song \u2014 Bo  [file, offset +0.0 s]"));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);
}

TEST_F(FollowViewTest, AStoppedPlayerIsShownStopped) {
    auto song = audio_.make("song.ogg", {"Song", "Ann", "Rivers"}, 4);
    ASSERT_TRUE(song);
    std::ofstream(audio_.folder() / "song.lrc") << lrcSaying("first");
    auto player = MpvPlayer::start({song->string()}, {"--idle=yes"});
    auto follower = view();
    ASSERT_TRUE(follower->readUntil("first"));
    ASSERT_TRUE(playerctl("mpv", {"stop"}));
    EXPECT_TRUE(drewAsStatusRow(*follower, "stopped"));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);
}

// The header ends with the key that tells the keys, and h or ? tells them; a dumb terminal
// (TERM=dumb) gets no escape at all, only the rows below one another as they change.
TEST_F(FollowViewTest, TheKeysAreToldAndADumbTerminalGetsNoEscapes) {
    auto song = audio_.make("plain.ogg", {"Plain Song", "Ann", "Rivers"}, 4);
    ASSERT_TRUE(song);
    std::ofstream(audio_.folder() / "plain.lrc") << lrcSaying("first");
    auto player = MpvPlayer::start({song->string()}, {"--pause", "--start=1.2"});
    const struct {
        const char* term;
        const char* key;
        bool escapes;
    } cases[] = {{"TERM=xterm-256color", "h", true}, {"TERM=dumb", "?", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        auto follower = ChildProcess::start({"env", c.term, QUILLO_EXECUTABLE, "--no-greetings", "follow"},
                                            ChildProcess::Pipes::terminal);
        ASSERT_TRUE(follower);
        std::string seen;
        for (const char* text : {"Plain Song \u2014 Ann  [file, offset +0.0 s]  h: keys", "line 2"}) {
            const auto read = follower->readUntil(text);
            ASSERT_TRUE(read) << text << " after " << seen;
            seen += *read;
        }
        ASSERT_TRUE(follower->write(c.key));
        const auto keys = follower->readUntil("r looks the lyrics up again, q quits");
        ASSERT_TRUE(keys) << seen;
        seen += *keys;
        ASSERT_TRUE(follower->write("q"));
        EXPECT_EQ(follower->wait(), 0);
        EXPECT_EQ(seen.find('\x1b') != std::string::npos, c.escapes) << seen;
    }
}

TEST_F(FollowViewTest, ACandidateOfTheSiteIsShownAndKeptInTheCache) {
    // Only a similar song is on the site: no lyrics for the track, one candidate.
    auto song = audio_.make("old-town.ogg", {"旧城", "陈默", ""}, 4);
    ASSERT_TRUE(song);
    auto player = MpvPlayer::start({song->string()}, {"--pause"});
    auto follower = view();

    ASSERT_TRUE(follower->readUntil("\u65E7\u57CE \u2014 \u9648\u9ED8"));  // the track's tags are in
    // The search's progress drawn as the view's status row (dimmed), not written across the view.
    ASSERT_TRUE(drewAsStatusRow(*follower, "searching Mercury for \u65E7\u57CE - \u9648\u9ED8 ..."));
    ASSERT_TRUE(drewAsStatusRow(*follower, "downloading candidate 1: " + site().lyricsBase() + "/asp/lrc.asp?id="));
    ASSERT_TRUE(follower->readUntil("no lyrics found"));
    ASSERT_TRUE(follower->write("n"));
    ASSERT_TRUE(follower->readUntil("candidate 1 of 1"));
    ASSERT_TRUE(follower->write("s"));
    ASSERT_TRUE(follower->readUntil("offset saved in the cache"));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_TRUE(follower->readUntil(cursorShown)) << "the terminal given back";
    EXPECT_EQ(follower->wait(), 0);

    ASSERT_TRUE(fs::exists(cache_ / "quillo" / "lyrics"));
    // One lyrics file, beside the notes that the finders had nothing for the track.
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(cache_)) {
        files += entry.is_regular_file() && entry.path().extension() == ".lrc";
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(FollowViewTest, AnOffsetForThePlayersLyricsIsSavedInTheCacheAndTakenNextTime) {
    const std::string lyrics = "[ti:Lanterns]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n"
                               "[00:00.50]one\n[00:01.00]two\n[00:01.50]three\n[00:02.00]four\n[00:02.50]five\n";
    json track = metadata("Lanterns", "Ann", 60000000);
    track[1]["xesam:asText"] = typed("s", lyrics);
    auto player = ScriptedPlayer::start("scripted", playerState("Paused", 1200000, track));
    ASSERT_TRUE(player);
    auto follower = view();
    ASSERT_TRUE(follower->readUntil("[player, offset +0.0 s]"));
    ASSERT_TRUE(follower->write("+"));
    ASSERT_TRUE(follower->readUntil("offset +0.1 s"));
    ASSERT_TRUE(follower->write("s"));
    ASSERT_TRUE(follower->readUntil("offset saved in the cache"));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(cache_)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(contents(files[0]), "[offset:100]\n" + lyrics);

    auto again = view();
    ASSERT_TRUE(again->readUntil("[player, offset +0.1 s]")) << "the player's lyrics, with the offset saved";
    ASSERT_TRUE(again->write("q"));
    EXPECT_EQ(again->wait(), 0);
}

TEST_F(FollowViewTest, PastAFileSizeLimitTheSaveSaysSoAndTheViewGoesOn) {
    json track = metadata("Lanterns", "Ann", 60000000);
    track[1]["xesam:asText"] = typed("s", lrcSaying("one"));
    auto player = ScriptedPlayer::start("scripted", playerState("Paused", 1200000, track));
    ASSERT_TRUE(player);
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit tiny = previous;
    tiny.rlim_cur = 16;  // bytes, fewer than the lyrics; the program started takes the limit
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    auto follower = view();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ASSERT_TRUE(follower->readUntil("[player, offset +0.0 s]"));
    ASSERT_TRUE(follower->write("+"));
    ASSERT_TRUE(follower->readUntil("offset +0.1 s"));
    ASSERT_TRUE(follower->write("s"));
    ASSERT_TRUE(follower->readUntil("File too large"));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);
}

TEST_F(FollowViewTest, ThePlayersPlainTextIsShownWithoutTiming) {
    json track = metadata("Lanterns", "Ann", 60000000);
    track[1]["xesam:asText"] = typed("s", "Just the words\r\nof a song\n\nand more\n");
    auto player = ScriptedPlayer::start("scripted", playerState("Playing", 0, track));
    ASSERT_TRUE(player);
    auto follower = view();
    ASSERT_TRUE(follower->readUntil("[player, no timing]"));
    ASSERT_TRUE(follower->readUntil("Just the words \u00B7 of a song \u00B7 and more"));
    ASSERT_TRUE(follower->write("s"));
    ASSERT_TRUE(follower->readUntil("not saved: these lyrics have no timing"));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);
}

TEST_F(FollowViewTest, WithoutATerminalTheViewIsRefused) {
    auto follower = ChildProcess::start({QUILLO_EXECUTABLE, "--no-greetings", "follow"}, ChildProcess::Pipes::inputAndOutput);
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->wait(), 2);
}

}  // namespace
}  // namespace quillo::player::testing
