/*
 * Opens a window session with the chart panel on and checks what the panel shows while it reads
 * the sample site, once it has settled, and when a song is activated. Each test first writes the
 * two chart addresses to the standard defaults, then opens the session and lets testing::runUntil
 * wait until the panel reports itself settled. Only after that do the tests look at final counts
 * and statuses or activate a song.
 */
#include "desktop/ChartPanel.h"
#include "desktop/WindowSession.h"
#include "platform/settings/UserDefaults.h"
#include "SharedSiteTest.h"
#include "WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo::desktop {
namespace {

class ChartPanelTest : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        testing::openDisplay();
    }
    static void pointAt(const std::string& chartBase, const std::string& imageBase) {
        platform::UserDefaults::standard().set("VistaWebBase", chartBase);
        platform::UserDefaults::standard().set("VistaImageBase", imageBase);
    }
    static WindowSession::Options withCharts() {
        WindowSession::Options options;
        options.charts = true;
        return options;
    }
};

// What the panel showed at each change.
struct Seen {
    std::string status;
    size_t songs;
    size_t photos;
};

TEST_F(ChartPanelTest, FillsFromTheSiteTellingEachRegionAsItIsReadWithPhotosAppearingOneByOne) {
    pointAt(site().chartBase(), site().imageBase());
    WindowSession session(withCharts());
    ASSERT_TRUE(session.open());
    ChartPanel& panel = *session.chartPanel();
    std::vector<Seen> seen;
    panel.setObserver([&] { seen.push_back({panel.status(), panel.songCount(), panel.photoCount()}); });
    ASSERT_TRUE(testing::runUntil([&] { return panel.settled(); }));

    EXPECT_EQ(panel.regionCount(), 4u);
    EXPECT_GT(panel.songCount(), 4u);
    EXPECT_GT(panel.photoCount(), 1u);
    EXPECT_LE(panel.photoCount(), panel.songCount());
    std::vector<std::string> regions;
    for (const Seen& each : seen) {
        // Searching from the back with position 0 can match only at the start, so this asks
        // whether the status begins with the prefix. The observer also runs for other changes, so
        // a status equal to the last one kept is dropped: three calls in a row for Japan leave one
        // entry. A region read again after another would be kept and fail the comparison.
        const bool reading = each.status.rfind("Reading the chart of ", 0) == 0;
        if (reading && (regions.empty() || regions.back() != each.status)) regions.push_back(each.status);
    }
    const std::vector<std::string> expected = {
        "Reading the chart of Mainland China ...", "Reading the chart of Hong Kong & Taiwan ...",
        "Reading the chart of Western ...", "Reading the chart of Japan & Korean ..."};
    EXPECT_EQ(regions, expected);
    // Photos came while the walk was still under way, before the panel said it was done.
    const bool early = std::any_of(seen.begin(), seen.end(), [&](const Seen& each) {
        // With six photos in the end, only a snapshot with one to five counts. Photos that all
        // came at once would give none.
        return each.status.find("fetching the artists' photos") != std::string::npos && each.photos > 0 &&
               each.photos < panel.photoCount();
    });
    EXPECT_TRUE(early);
    EXPECT_EQ(panel.status(), "Top songs: double-click one to play it");
}

TEST_F(ChartPanelTest, AnActivatedSongsAddressGoesToThePlayerOrTheMessageSaysThereIsNone) {
    pointAt(site().chartBase(), site().imageBase());
    WindowSession session(withCharts());
    ASSERT_TRUE(session.open());
    ChartPanel& panel = *session.chartPanel();
    ASSERT_TRUE(testing::runUntil([&] { return panel.settled(); }));
    // The outcome arrives later as the window's message, so it has to be waited for.
    panel.activate(0);
    ASSERT_TRUE(testing::runUntil([&] { return session.window().message().rfind("Cannot play", 0) == 0; }))
        << session.window().message();
    const std::string message = session.window().message();
    EXPECT_NE(message.find("no player"), std::string::npos) << message;
    EXPECT_NE(message.find("http://"), std::string::npos) << message;
}

TEST_F(ChartPanelTest, WithoutTheSiteThePanelSaysSo) {
    // Nothing normally listens on loopback port 1, so a connection is refused at once. The panel
    // must settle on failure too, or the wait below fails.
    pointAt("http://127.0.0.1:1", "http://127.0.0.1:1");
    WindowSession session(withCharts());
    ASSERT_TRUE(session.open());
    ChartPanel& panel = *session.chartPanel();
    ASSERT_TRUE(testing::runUntil([&] { return panel.settled(); }));
    EXPECT_EQ(panel.status(), "No charts: the chart site could not be read");
    EXPECT_EQ(panel.songCount(), 0u);
}

}  // namespace
}  // namespace quillo::desktop
