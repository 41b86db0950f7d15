// `quillo follow`'s views against one mpv started as users start it on a playlist, driven by
// playerctl under both its names: every step is shown, and a pause just before a line holds it.
#include "ChildProcess.h"
#include "FollowLines.h"
#include "MpvPlayer.h"
#include "PrivateSessionBus.h"
#include "SamplePlaylist.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillo::player::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr const char* highlight = "\x1b[1;7m";
constexpr const char* plain = "\x1b[0m";

// The lines the view drew highlighted in `output`, in order.
std::vector<std::string> highlighted(const std::string& output) {
    std::vector<std::string> lines;
    for (size_t at = output.find(highlight); at != std::string::npos; at = output.find(highlight, at)) {
        at += std::string_view(highlight).size();
        const size_t end = output.find(plain, at);
        if (end == std::string::npos) break;
        lines.push_back(output.substr(at, end - at));
    }
    return lines;
}

// The next line the view draws highlighted, within a few seconds.
std::optional<std::string> nextHighlighted(ChildProcess& view) {
    if (!view.readUntil(highlight, 3s)) return std::nullopt;
    auto line = view.readUntil(plain, 3s);
    if (line) line->resize(line->size() - std::string_view(plain).size());
    return line;
}

// The number of a line "WORD n"; 0 for another text.
int numberOf(const std::string& line) {
    const size_t space = line.rfind(' ');
    return space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
}

class FollowPlaylistTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        ::setenv("XDG_CACHE_HOME", (audio_.folder() / "cache").c_str(), 1);
        playlist_ = SamplePlaylist::make(audio_);
        ASSERT_TRUE(playlist_) << "ffmpeg could not make the sample audio";
    }
    void TearDown() override { bus_.reset(); }
    // mpv on the playlist, its first track paused just before its fifth line. Started there: a
    // seek sent once it is on the bus may come before its file is open, and mpv drops it.
    std::optional<MpvPlayer> pausedBeforeTheFifthLine() {
        auto mpv = MpvPlayer::startPlaylist(playlist_->files(), {"--pause", "--start=4.7"});
        EXPECT_TRUE(mpv && mpv->waitOnTheBus());
        return mpv;
    }
    // The view in a terminal of colours, as people run it.
    static std::optional<ChildProcess> view() {
        auto child = ChildProcess::start({"env", "TERM=xterm-256color", QUILLO_EXECUTABLE, "--no-greetings", "follow"},
                                         ChildProcess::Pipes::terminal);
        EXPECT_TRUE(child);
        return child;
    }

    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio audio_;
    std::optional<SamplePlaylist> playlist_;
};

TEST_F(FollowPlaylistTest, TheViewFollowsEveryStep) {
    auto mpv = MpvPlayer::startPlaylist(playlist_->files());
    ASSERT_TRUE(mpv);
    auto follower = view();
    const std::string instance = mpv->instanceName();
    ASSERT_TRUE(follower->readUntil("First Song \u2014 Ann  [file"));
    ASSERT_TRUE(nextHighlighted(*follower));
    struct Step {
        std::string player;
        std::vector<std::string> command;
        std::string header;  // drawn after the step
        std::string word;    // of the lyrics then drawn
        int from;            // the first line highlighted after the step: this one or the next
    };
    const Step steps[] = {
        {instance, {"next"}, "Second Song \u2014 Bo  [tags", "two", 1},
        {"mpv", {"previous"}, "First Song \u2014 Ann  [file", "one", 1},
        {instance, {"position", "12"}, "First Song \u2014 Ann  [file", "one", 12},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.player + " " + step.command[0]);
        ASSERT_TRUE(playerctl(step.player, step.command));
        ASSERT_TRUE(follower->readUntil(step.header));
        // Frames drawn before a seek was heard of may come first; a new track's header comes after it.
        std::optional<std::string> line;
        do {
            line = nextHighlighted(*follower);
        } while (line && numberOf(*line) < step.from);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->rfind(step.word + " ", 0), 0u) << *line;
        EXPECT_LE(numberOf(*line), step.from + 1) << *line;
    }
    // Played on after a pause, the lyrics go on from where they stood.
    ASSERT_TRUE(playerctl("mpv", {"pause"}));
    follower->readFor(500ms);
    ASSERT_TRUE(playerctl(instance, {"play"}));
    const auto lines = highlighted(follower->readFor(1500ms));
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_GE(numberOf(line), 12) << line;
    ASSERT_TRUE(playerctl(instance, {"stop"}));
    EXPECT_TRUE(follower->readUntil("stopped", 3s));
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);
}

// Paused half a second before a line, for three seconds, with another mpv paused on the bus: the
// view and the status bar line keep the line before it, never the two in turn.
TEST_F(FollowPlaylistTest, APauseJustBeforeALineHoldsTheLineBeforeIt) {
    auto mpv = pausedBeforeTheFifthLine();
    auto follower = view();
    auto lines = FollowLines::start({}, audio_.folder() / "line.err");
    ASSERT_TRUE(follower && lines);
    ASSERT_TRUE(follower->readUntil(std::string(highlight) + "one 4" + plain));
    ASSERT_TRUE(lines->rowWithText("one 4"));
    auto other = MpvPlayer::start({playlist_->flac.string()}, {"--pause"});
    ASSERT_TRUE(other && other->waitOnTheBus());
    const auto drawn = highlighted(follower->readFor(3s));
    std::vector<json> rows;  // printed in the same three seconds, waiting in the pipe
    lines->rowWhere([](const json&) { return false; }, &rows, 100ms);
    for (const auto& line : drawn) EXPECT_EQ(line, "one 4");
    for (const auto& row : rows) EXPECT_EQ(row["text"], "one 4") << row.dump();
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);
}

}  // namespace
}  // namespace quillo::player::testing
