/*
 * Follows the chart walk from refresh to the handover of the tree. The controller names a region
 * to the owner, loads that region's page, adds its songs and goes on to the next; after the fourth
 * it hands over the tree. The tests set faults on the site's pages to tell the outcomes apart: an
 * empty or undecodable page restarts the walk a limited number of times, a failed request ends it
 * with a null tree, and cancel ends it with no word to the owner. Songs already read stay in the
 * tree throughout.
 */
#include "VistaSiteTest.h"

#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

namespace {

using sample_site::ChartFault;
using Kind = OwnerCall::Kind;

const std::vector<std::string> kRegionNames = {"Mainland China", "Hong Kong & Taiwan", "Western", "Japan & Korean"};
// Region 1's new songs in page order, then its hot songs not among them.
const std::vector<std::string> kRegionOneSongs = {"晚风", "晚风里的车站", "一万次日落", "纸飞机的夏天", "半杯月光",
                                                  "北方的雪", "山海之间", "旧城南", "星河渡口", "青石巷"};

class TFVistaChartWalk : public VistaSiteTest {
protected:
    // The handovers of trees (or none) so far.
    std::vector<std::shared_ptr<TRVRecommendNode>> roots() const {
        // Null roots are kept, since a handover of null is how the owner learns that the walk
        // ended without a tree.
        std::vector<std::shared_ptr<TRVRecommendNode>> found;
        for (const auto& call : owner->calls(Kind::recommending)) found.push_back(call.root);
        return found;
    }
    static std::vector<std::string> repeated(const std::vector<std::string>& names, size_t times) {
        std::vector<std::string> all;
        for (size_t i = 0; i < times; ++i) all.insert(all.end(), names.begin(), names.end());
        return all;
    }
};

TEST_F(TFVistaChartWalk, FourPagesThenTheTree) {
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    // Checked before the run loop has turned, so the first region is named inside refresh itself.
    EXPECT_EQ(owner->categories(), std::vector<std::string>{"Mainland China"}) << "told before the first page";
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));

    const auto calls = owner->calls();
    // Four category calls and one handover. The order matters as well as the count: the tree must
    // come last.
    ASSERT_EQ(calls.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].kind, Kind::category);
        EXPECT_EQ(calls[i].category, kRegionNames[i]);
    }
    EXPECT_EQ(calls[4].kind, Kind::recommending);
    ASSERT_EQ(calls[4].root, vista->recommendRoot());
    EXPECT_EQ(calls[4].thread, std::this_thread::get_id());
    // These are the site's area numbers, not region indexes: the third region reads area 4 and the
    // fourth reads area 3.
    for (int area = 1; area <= 4; ++area) EXPECT_EQ(chartRequests(area), 1u) << area;

    const auto root = calls[4].root;
    EXPECT_EQ(childTitles(*root->childAtIndex(0)), kRegionOneSongs);
    EXPECT_EQ(root->childAtIndex(1)->numberOfchildren(), 9u);
    // A song on two regions' charts is in both.
    EXPECT_TRUE(childSong(*root->childAtIndex(1), "一万次日落"));
    // The title stays as the page has it.
    EXPECT_TRUE(childSong(*root->childAtIndex(2), "Salt &amp; Sugar"));
    const auto song = childSong(*root->childAtIndex(0), "晚风");
    EXPECT_EQ(song->artist(), "林远舟");
    EXPECT_EQ(song->containedUrl()->absoluteString(), site().chartBase() + "/yueku/m/118001.html");
    EXPECT_EQ(song->artistUrl()->absoluteString(), site().chartBase() + "/yueku/s/2101.html");
}

TEST_F(TFVistaChartWalk, RefreshAfterTheWalkHandsOverTheSameTreeAtOnce) {
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
    // Clears the requests of the first walk, so that the zeros below speak for the second refresh
    // alone.
    site().resetCounts();
    // Taken as a count and not assumed to be 1, so the check below asks only for one handover
    // more.
    const size_t before = owner->count(Kind::recommending);

    ASSERT_TRUE(vista->refresh());
    const auto handed = roots();
    ASSERT_EQ(handed.size(), before + 1) << "handed over inside refresh";
    EXPECT_EQ(handed.back(), vista->recommendRoot());
    // Still the four from the first walk: this refresh names no region again.
    EXPECT_EQ(owner->count(Kind::category), 4u);
    for (int area = 1; area <= 4; ++area) EXPECT_EQ(chartRequests(area), 0u) << area;
}

TEST_F(TFVistaChartWalk, EmptyPageRestartsTheWalkKeepingTheSongsRead) {
    site().setChartFault(4, ChartFault::Empty);  // region 3 reads area 4
    owner->onCategory = [this](const std::string&) {
        // The first walk names three regions before the empty page stops it, so the fourth
        // category call is the first of the restarted walk. The fault is gone by the time area 4
        // is requested again.
        if (owner->count(Kind::category) == 4) site().setChartFault(4, ChartFault::None);
    };
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));

    // Three names from the walk that was cut short and four from the full one, seven in all: a
    // restart goes back to the first region, not to the one that failed.
    std::vector<std::string> expected(kRegionNames.begin(), kRegionNames.begin() + 3);
    expected.insert(expected.end(), kRegionNames.begin(), kRegionNames.end());
    EXPECT_EQ(owner->categories(), expected);
    ASSERT_EQ(roots(), (std::vector{vista->recommendRoot()}));
    // Region 0 was read in both walks, yet each song is there once and in page order.
    EXPECT_EQ(childTitles(*vista->recommendRoot()->childAtIndex(0)), kRegionOneSongs);
    EXPECT_EQ(vista->recommendRoot()->childAtIndex(1)->numberOfchildren(), 9u);
    EXPECT_EQ(chartRequests(1), 2u);
    EXPECT_EQ(chartRequests(4), 2u);
}

TEST_F(TFVistaChartWalk, PagesThatStayEmptyEndTheWalkWithNoTree) {
    const struct {
        const char* name;
        int area;
        ChartFault fault;
        // How many regions are named before the faulty page is reached: area 1 belongs to the
        // first region, which gives 1, and area 3 to the last, which gives 4.
        size_t regionsPerWalk;
    } cases[] = {
        {"empty first page", 1, ChartFault::Empty, 1},
        {"undecodable last page", 3, ChartFault::Undecodable, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner starts each case with no recorded calls. It has to be in place before
        // makeController, so that the new controller reports to it.
        owner = std::make_shared<RecordingOwner>();
        site().resetCounts();
        site().setChartFault(c.area, c.fault);
        auto vista = makeController();
        ASSERT_TRUE(vista->refresh());
        ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
        // Leaves time for a further walk or handover to show itself, since the exact counts below
        // are meant to rule one out.
        settle();

        // The first walk and three restarts, then the owner hears that no tree came.
        const std::vector<std::string> walk(kRegionNames.begin(), kRegionNames.begin() + c.regionsPerWalk);
        // For the last page this is 4 names times 4 walks, 16 in all; for the first page it is one
        // name told 4 times.
        EXPECT_EQ(owner->categories(), repeated(walk, 4));
        EXPECT_EQ(roots(), (std::vector<std::shared_ptr<TRVRecommendNode>>{nullptr}));
        EXPECT_EQ(chartRequests(c.area), 4u);
        site().setChartFault(c.area, ChartFault::None);

        // The host's next refresh has restarts of its own and completes.
        ASSERT_TRUE(vista->refresh());
        // The count includes the null handover above, so 2 means one new answer.
        ASSERT_TRUE(runUntilCalls(Kind::recommending, 2));
        EXPECT_EQ(roots().back(), vista->recommendRoot());
    }
}

TEST_F(TFVistaChartWalk, FailedRequestEndsTheWalkAndTheNextRefreshStartsAgain) {
    // Unlike an empty page, a failed request is not tried again: one null handover follows at
    // once.
    site().setChartFault(2, ChartFault::Fail);
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
    EXPECT_EQ(roots(), (std::vector<std::shared_ptr<TRVRecommendNode>>{nullptr}));
    // The second region is named before its page is requested, so it is told even though the page
    // fails.
    EXPECT_EQ(owner->categories(), std::vector<std::string>(kRegionNames.begin(), kRegionNames.begin() + 2));
    EXPECT_EQ(chartRequests(4), 0u) << "no request for region 3";

    site().setChartFault(2, ChartFault::None);
    ASSERT_TRUE(vista->refresh());
    // The walk begins again at the first region, not at the one that failed, and says so before
    // refresh returns.
    EXPECT_EQ(owner->categories().back(), "Mainland China");
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 2));
    EXPECT_EQ(roots().back(), vista->recommendRoot());
    EXPECT_EQ(childTitles(*vista->recommendRoot()->childAtIndex(0)), kRegionOneSongs) << "read twice, added once";
}

TEST_F(TFVistaChartWalk, PagesWithOnlyOneListOrNone) {
    // With both lists, region 0 has ten songs: six new ones and four of the six hot ones, as two
    // are on both lists. Here each list stands alone, so those two show up either way, and the hot
    // list keeps its own order.
    const struct {
        const char* name;
        ChartFault fault;
        std::vector<std::string> songs;
    } cases[] = {
        {"hot list only", ChartFault::HotOnly, {"一万次日落", "晚风", "山海之间", "旧城南", "星河渡口", "青石巷"}},
        {"new list only", ChartFault::NewOnlyWithoutHotMarker,
         {"晚风", "晚风里的车站", "一万次日落", "纸飞机的夏天", "半杯月光", "北方的雪"}},
        {"no list forms", ChartFault::NoForms, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site().setChartFault(1, c.fault);
        owner = std::make_shared<RecordingOwner>();
        auto vista = makeController();
        ASSERT_TRUE(vista->refresh());
        ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
        // A page with no list is still a page that was read, so it leaves the region empty and
        // causes no restart.
        EXPECT_EQ(roots().front(), vista->recommendRoot()) << "the walk goes on";
        EXPECT_EQ(childTitles(*vista->recommendRoot()->childAtIndex(0)), c.songs);
    }
}

TEST_F(TFVistaChartWalk, CancelStallsTheWalkSilently) {
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    // The first page has been asked for but not handled yet, so cancel catches the walk between
    // its first and second region.
    vista->cancel();
    settle();
    EXPECT_EQ(owner->categories(), std::vector<std::string>{"Mainland China"});
    EXPECT_EQ(owner->count(Kind::recommending), 0u);

    // Cancel leaves the controller usable: a later refresh runs a complete walk.
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
    EXPECT_EQ(roots().back(), vista->recommendRoot());
}

}  // namespace
