// `quillo follow` while the lyrics site holds its search unanswered: q, Ctrl-C and SIGTERM end
// it and give the terminal back, and another track is named at once, its lookup cancelling the
// one under way.
#include "ChildProcess.h"
#include "HoldingServer.h"
#include "PrivateSessionBus.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quillo::player::testing {
namespace {

// The terminal sequence that makes the cursor visible again; finding it in the output is how the
// test knows that the screen was restored.
constexpr const char* cursorShown = "\x1b[?25h";

class FollowStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
    }
    // Runs on a terminal, as the test types keys and looks for cursor sequences; the site's base
    // address is site_'s, so the search reaches the server that holds it.
    std::optional<ChildProcess> view() {
        auto child = ChildProcess::start({QUILLO_EXECUTABLE, "--no-greetings", "--set", "MercuryURLBase=" + site_.base(),
                                          "follow", "--source", "site"},
                                         ChildProcess::Pipes::terminal);
        EXPECT_TRUE(child);
        return child;
    }
    // The bus ends here, after the test body's own player and view are gone and before site_ is
    // destroyed.
    void TearDown() override { bus_.reset(); }

    std::unique_ptr<PrivateSessionBus> bus_;
    platform::testing::HoldingServer site_;
};

TEST_F(FollowStopTest, AKeyOrASignalDuringTheSearchEndsItAndGivesTheTerminalBack) {
    const struct {
        const char* what;
        const char* keys;  // typed, when no signal
        int signal;
        // For a signal, 128 plus its number, as shells report it: 130 for SIGINT, 143 for SIGTERM.
        int exitCode;
    } cases[] = {
        {"q", "q", 0, 0},
        {"Ctrl-C", nullptr, SIGINT, 128 + SIGINT},
        {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM},
    };
    auto player = ScriptedPlayer::start("scripted", playerState("Playing", 0, metadata("Evening", "Test", 200000000)));
    ASSERT_TRUE(player);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One site_ serves all the cases and its count keeps requests already closed, so each case
        // waits for one more than it found.
        const size_t before = site_.held();
        auto follower = view();
        ASSERT_TRUE(follower->readUntil("searching Mercury for Evening - Test ..."));
        // The notice alone does not prove that the request has arrived; without this wait the key
        // or signal could come before any search is held.
        ASSERT_TRUE(site_.waitHeld(before + 1));
        if (c.keys) { ASSERT_TRUE(follower->write(c.keys)); }
        if (c.signal) ::kill(follower->pid(), c.signal);
        EXPECT_TRUE(follower->readUntil(cursorShown)) << "the terminal given back";
        EXPECT_EQ(follower->wait(), c.exitCode);
        // Leaves no request of this case open when the next one starts.
        EXPECT_TRUE(site_.waitAllClosed());
    }
}

TEST_F(FollowStopTest, AnotherTrackIsNamedAtOnceAndItsLookupEndsTheOneUnderWay) {
    auto player = ScriptedPlayer::start("scripted", playerState("Playing", 0, metadata("Evening", "Test", 200000000)));
    ASSERT_TRUE(player);
    auto follower = view();
    ASSERT_TRUE(follower->readUntil("searching Mercury for Evening - Test ..."));
    ASSERT_TRUE(site_.waitHeld(1));
    ASSERT_TRUE(player->set({{"Metadata", metadata("Morning", "Other", 200000000, "/track/2")}}));
    ASSERT_TRUE(follower->readUntil("Morning \u2014 Other"));
    ASSERT_TRUE(follower->readUntil("searching Mercury for Morning - Other ..."));
    ASSERT_TRUE(site_.waitHeld(2));
    // Two requests were held in all, so one still open means that the second search did not leave
    // the first waiting.
    EXPECT_EQ(site_.open(), 1u) << "the first search's request is closed";
    ASSERT_TRUE(follower->write("q"));
    EXPECT_EQ(follower->wait(), 0);
}

}  // namespace
}  // namespace quillo::player::testing
