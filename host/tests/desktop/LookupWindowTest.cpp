// The window following a player while the lyrics site holds its search unanswered: the header
// names each track as soon as the player does, and closing the window ends the session and the
// search's request.
#include "HoldingServer.h"
#include "MercurySettingTable.h"
#include "PrivateSessionBus.h"
#include "ScriptedPlayer.h"
#include "WindowTesting.h"
#include "desktop/WindowSession.h"
#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

namespace quillo::desktop {
namespace {

using player::testing::metadata;
using player::testing::playerState;
using player::testing::PrivateSessionBus;
using player::testing::ScriptedPlayer;

// The lookups go to a HoldingServer that takes a search and leaves it unanswered, so each test can
// look at the window in the middle of one. A scripted player is on the bus before the session
// opens, and a test then changes its track or closes the window. The server's counts of searches
// held and connections open show what became of the requests.
class LookupWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        testing::openDisplay();
        auto& defaults = platform::UserDefaults::standard();
        defaults.set(std::string(mercury::settings::urlBase.key), site_.base());
        defaults.remove(std::string(mercury::settings::vendorNames.key));
        auto player = ScriptedPlayer::start("scripted", playerState("Playing", 0, metadata("Evening", "Test", 200000000)));
        ASSERT_TRUE(player);
        player_ = std::make_unique<ScriptedPlayer>(std::move(*player));
        options_.player = WindowSession::PlayerUse::follow;
    }
    // The player leaves before its bus. The address is removed because the settings are shared by
    // the process and this server ends with the fixture.
    void TearDown() override {
        player_.reset();
        bus_.reset();
        platform::UserDefaults::standard().remove(std::string(mercury::settings::urlBase.key));
    }

    std::unique_ptr<PrivateSessionBus> bus_;
    platform::testing::HoldingServer site_;
    std::unique_ptr<ScriptedPlayer> player_;
    WindowSession::Options options_;
};

TEST_F(LookupWindowTest, TheHeaderNamesTheNewTrackWhileItsLyricsAreLookedFor) {
    WindowSession session(options_);
    ASSERT_TRUE(session.open());
    // The search has arrived and has no answer, so the title checked next cannot have waited for
    // lyrics.
    ASSERT_TRUE(testing::runUntil([&] { return site_.held() == 1; }));
    EXPECT_EQ(session.window().headerTitle(), "Evening");
    ASSERT_TRUE(player_->set({{"Metadata", metadata("Morning", "Other", 200000000, "/track/2")}}));
    ASSERT_TRUE(testing::runUntil([&] { return session.window().headerTitle() == "Morning"; }));
    EXPECT_NE(session.window().headerDetail().find("Other"), std::string::npos) << session.window().headerDetail();
    // Two searches have come in and one connection is left, so the new track's search did not wait
    // behind the old one.
    ASSERT_TRUE(testing::runUntil([&] { return site_.held() == 2 && site_.open() == 1; }))
        << "the first search's request is closed and the second's sent";
}

TEST_F(LookupWindowTest, ClosingTheWindowDuringTheSearchEndsTheSessionAndTheRequest) {
    {
        WindowSession session(options_);
        ASSERT_TRUE(session.open());
        ASSERT_TRUE(testing::runUntil([&] { return site_.held() == 1; }));
        gtk_window_close(session.window().window());
        // The close request comes before run(), which must still return, and with 0, although the
        // search has no answer.
        EXPECT_EQ(session.run(), 0);
    }
    // Asked after the session's scope has ended, so its destruction is part of what may close the
    // request.
    EXPECT_TRUE(site_.waitAllClosed());
}

}  // namespace
}  // namespace quillo::desktop
