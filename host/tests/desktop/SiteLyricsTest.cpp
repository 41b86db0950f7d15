// The window's lyrics from the lyrics site (the sample site on loopback): the lyrics found, the
// other candidates behind the n and p keys, and a site that does not answer.
#include "MercurySettingTable.h"
#include "SharedSiteTest.h"
#include "WindowTesting.h"
#include "view/LyricsWithWordTimes.h"
#include "desktop/WindowSession.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>

namespace quillo::desktop {
namespace {

// Builds on a fixture with a sample site and adds the display and two helpers: lyricsSite chooses
// the address to ask, searching describes a session that starts from a song instead of a file.
class SiteLyricsTest : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        testing::openDisplay();
    }
    // Writes to the settings shared by the whole process, so it must be called before the session
    // opens. Vendor names kept there are removed, so that the search does not depend on an earlier
    // choice.
    static void lyricsSite(const std::string& base) {
        platform::UserDefaults::standard().set(std::string(mercury::settings::urlBase.key), base);
        platform::UserDefaults::standard().remove(std::string(mercury::settings::vendorNames.key));
    }
    static WindowSession::Options searching(const std::string& title, const std::string& artist) {
        WindowSession::Options options;
        options.search = WindowSession::Song{title, artist};
        return options;
    }
};

TEST_F(SiteLyricsTest, TheNextAndPreviousKeysStepThroughTheLyricsFound) {
    lyricsSite(site().lyricsBase());
    WindowSession session(searching("晚风", "林远舟"));
    ASSERT_TRUE(session.open());
    // The search goes on after open returns; the main loop has to run until the session has
    // settled before there are lyrics to look at.
    ASSERT_TRUE(testing::runUntil([&] { return session.settled(); }));
    LyricsArea& area = session.window().lyricsArea();
    ASSERT_TRUE(area.lyrics()) << area.state().value_or("");
    EXPECT_NE(session.window().headerDetail().find("lyrics site"), std::string::npos);
    // Asks the area anew on each call, since stepping to another candidate changes the lyrics it
    // holds.
    const auto text = [&] { return area.lyrics()->lyrics().absoluteString().value_or(""); };
    const std::string found = text();

    EXPECT_TRUE(session.window().press(GDK_KEY_n));
    const std::string detail = session.window().headerDetail();
    const size_t of = detail.find(" of ");
    ASSERT_NE(of, std::string::npos) << detail;
    EXPECT_NE(detail.find("lyrics site, 2 of "), std::string::npos) << detail;
    const std::string second = text();
    EXPECT_NE(second, found);
    EXPECT_TRUE(session.window().press(GDK_KEY_p));
    EXPECT_TRUE(session.window().press(GDK_KEY_p));  // from the first back round to the last
    // Cuts the total out of the header: in "lyrics site, 2 of 3" the number starts four characters
    // after the space before "of" and runs to the next space, or to the end of the text if there
    // is none.
    const std::string count = detail.substr(of + 4, detail.find(' ', of + 4) - of - 4);
    EXPECT_NE(session.window().headerDetail().find("lyrics site, " + count + " of " + count), std::string::npos)
        << session.window().headerDetail();
}

TEST_F(SiteLyricsTest, WhenTheSiteDoesNotAnswerTheStateLineSaysSo) {
    lyricsSite("http://127.0.0.1:1");
    WindowSession session(searching("晚风", "林远舟"));
    ASSERT_TRUE(session.open());
    // Bound as a reference, so the same name reads the searching text now and the failure text
    // once the session has settled.
    const auto& state = session.window().lyricsArea().state();
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, "Searching the lyrics site for 晚风 - 林远舟 ...");
    ASSERT_TRUE(testing::runUntil([&] { return session.settled(); }));
    EXPECT_EQ(*state, "No lyrics for 晚风 - 林远舟: the lyrics site could not be reached");
    // The key counts as handled even with no candidates to step through; the window answers with a
    // message.
    EXPECT_TRUE(session.window().press(GDK_KEY_n));
    EXPECT_EQ(session.window().message(), "No other lyrics were found for this song");
}

}  // namespace
}  // namespace quillo::desktop
