/*
 * Feeds hand-written chart markup straight to the controller's scanning methods, with no page
 * loaded. row, form and the three list builders put a page together from small parts, and kRowA to
 * kRowD are the stock songs. addRecommendedSongs is tested on the rows of one list, and
 * addRecommendedLists on choosing the lists of a whole page. Both add child nodes to the node they
 * are given, and the tests read the result from there.
 */
#include "RecordingOwner.h"
#include "TFVistaController.h"
#include "VistaSiteTest.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kBase = "http://music.localhost:8080";

// A song row as the chart site writes it: a play link and a title link to the song page, then
// the artist link.
std::string row(const std::string& songPath, const std::string& title, const std::string& artistPath,
                const std::string& artist) {
    // Left open after the path so that both links of a row share it: the play link goes on with a
    // class, the title link with a title. The scanner takes the song from the second.
    const std::string songLink = "<a href=\"/yueku/m/" + songPath + "\"";
    return "<li><span class=\"num\">1</span>\n" + songLink + " class=\"play_icon\" target=\"_blank\"><img src=\"/p.gif\"></a>\n" +
           songLink + " title=\"" + title + "\" target=\"_blank\">" + title + "</a>\n" +
           "<span class=\"singer\"><a href=\"/yueku/s/" + artistPath + "\" title=\"" + artist + "\">" + artist +
           "</a></span>\n</li>\n";
}

std::string form(const std::string& id, const std::string& rows) {
    return "<form id=\"" + id + "\">\n<ul class=\"song_list\">\n" + rows + "</ul>\n</form>\n";
}

// A page never begins with a list form: skipping to a marker fails where the text begins with it.
std::string newList(const std::string& rows) { return "<html>" + form("song_new_list_form", rows); }
std::string hotList(const std::string& rows) { return form("song_hot_list_form", rows); }
std::string dayList(const std::string& rows) { return form("song_all_hot_list_day_form", rows); }

// A and B share an artist and so do C and D, so telling songs apart by artist alone would lose
// rows.
const std::string kRowA = row("1.html", "A", "10.html", "Artist");
const std::string kRowB = row("2.html", "B", "10.html", "Artist");
const std::string kRowC = row("3.html", "C", "11.html", "Other");
const std::string kRowD = row("4.html", "D", "11.html", "Other");

// What one chart song must carry; an empty address stands for none.
struct Expected {
    std::string title;
    std::string artist;
    std::string songPage;
    std::string artistPage;
};

class TFVistaChartScanning : public testing::Test {
protected:
    static std::shared_ptr<TFVistaController> makeController() {
        // Set before the controller is made, because the region pages it builds and the addresses
        // it scans are based on this setting.
        platform::UserDefaults::standard().set("VistaWebBase", kBase);
        return std::make_shared<TFVistaController>(std::make_shared<RecordingOwner>(), nullptr);
    }
    // The defaults are shared by the whole process, so a base left behind would reach later tests.
    void TearDown() override { platform::UserDefaults::standard().reset(); }

    // Must stay declared above region: members are initialized in order of declaration, and region
    // is taken from this controller's tree.
    std::shared_ptr<TFVistaController> vista = makeController();
    std::shared_ptr<TRVRecommendNode> region = vista->recommendRoot()->childAtIndex(0);
};

void expectSongs(const TRVRecommendNode& region, const std::vector<Expected>& expected) {
    // Stops here on a wrong count, since the loop would otherwise index past the children there
    // are. The titles found are printed to show which row was lost or added.
    ASSERT_EQ(region.numberOfchildren(), expected.size()) << testing::PrintToString(childTitles(region));
    for (uint32_t i = 0; i < expected.size(); ++i) {
        const auto song = region.childAtIndex(i)->song();
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(song->name(), expected[i].title);
        EXPECT_EQ(song->artist(), expected[i].artist);
        // A missing address is turned into an empty string, to match how Expected writes none.
        EXPECT_EQ(song->containedUrl() ? song->containedUrl()->absoluteString() : "", expected[i].songPage);
        EXPECT_EQ(song->artistUrl() ? song->artistUrl()->absoluteString() : "", expected[i].artistPage);
    }
}

TEST_F(TFVistaChartScanning, RowsOfOneList) {
    const std::string base = kBase;
    const Expected a = {"A", "Artist", base + "/yueku/m/1.html", base + "/yueku/s/10.html"};
    const Expected b = {"B", "Artist", base + "/yueku/m/2.html", base + "/yueku/s/10.html"};
    // Each list is scanned into a node of its own. For "same song twice" the rows are A at 1.html,
    // A at 7.html and B: title and artist decide, not the page, so the second A is dropped and the
    // result is A with 1.html, then B. A row with an empty title or artist is skipped and scanning
    // goes on, while a bad path costs only the address and the song stays.
    const struct {
        const char* name;
        std::string list;
        std::vector<Expected> songs;
    } cases[] = {
        {"two rows", kRowA + kRowB, {a, b}},
        {"addresses from the second song link", row("118001.html", "晚风", "2101.html", "林远舟"),
         {{"晚风", "林远舟", base + "/yueku/m/118001.html", base + "/yueku/s/2101.html"}}},
        {"empty title skipped, next row read", row("9.html", "", "10.html", "Artist") + kRowB, {b}},
        {"empty artist name skipped, next row read", row("9.html", "X", "10.html", "") + kRowB, {b}},
        {"entities and blanks kept", row("5.html", " Salt &amp; Sugar ", "12.html", "Mira&#39;s"),
         {{" Salt &amp; Sugar ", "Mira&#39;s", base + "/yueku/m/5.html", base + "/yueku/s/12.html"}}},
        {"same song twice kept where first seen", kRowA + row("7.html", "A", "13.html", "Artist") + kRowB, {a, b}},
        {"invalid song page: title and artist only", row("bad path.html", "X", "10.html", "Artist"),
         {{"X", "Artist", "", ""}}},
        {"invalid artist page: no artist address", row("6.html", "Y", "bad path.html", "Artist"),
         {{"Y", "Artist", base + "/yueku/m/6.html", ""}}},
        // A path is taken as it stands, so one that is no URL's text gives no address.
        {"song path outside ASCII", row("晚风.html", "X", "10.html", "Artist"), {{"X", "Artist", "", ""}}},
        {"song path with a broken escape", row("9%2.html", "X", "10.html", "Artist"), {{"X", "Artist", "", ""}}},
        {"song path with a brace", row("{id}.html", "X", "10.html", "Artist"), {{"X", "Artist", "", ""}}},
        {"artist path with a bar", row("6.html", "Y", "a|b.html", "Artist"), {{"Y", "Artist", base + "/yueku/m/6.html", ""}}},
        {"artist path with a caret", row("6.html", "Y", "a^b.html", "Artist"), {{"Y", "Artist", base + "/yueku/m/6.html", ""}}},
        {"escaped paths", row("%E6%99%9A.html", "W", "10.html?a=1&b=(2)", "Artist"),
         {{"W", "Artist", base + "/yueku/m/%E6%99%9A.html", base + "/yueku/s/10.html?a=1&b=(2)"}}},
        {"row cut short by the end", kRowA + "<a href=\"/yueku/m/8.html\"></a><a href=\"/yueku/m/8.html\" title=\"Z\"",
         {a}},
        {"list beginning with a song link ends at once", "<a href=\"/yueku/m/1.html\">" + kRowB, {}},
        {"a song link right after another ends the list", kRowA + "<a href=\"/yueku/m/<a href=\"/yueku/m/9\"" + kRowB,
         {a}},
        {"no rows", "<li>nothing on the chart today</li>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, as a song already under the node is not added again and most
        // cases reuse the same rows.
        const auto node = TRVRecommendNode::nodeWithSong(nullptr);
        vista->addRecommendedSongs(c.list, node);
        expectSongs(*node, c.songs);
    }
}

TEST_F(TFVistaChartScanning, ListsOfOnePage) {
    // Shows where each list ends. In the first case the new list gives A and B, the hot list B and
    // C, and B is already there, so the titles are A, B, C; D comes after the day-list marker and
    // is left out. Without the hot-list marker the new list runs on through the day list, which is
    // why D turns up in the third case.
    const struct {
        const char* name;
        std::string page;
        std::vector<std::string> titles;
    } cases[] = {
        {"new list, then the hot songs not yet seen", newList(kRowA + kRowB) + hotList(kRowB + kRowC) + dayList(kRowD),
         {"A", "B", "C"}},
        {"hot list only", "<html>" + hotList(kRowC + kRowA) + dayList(kRowD), {"C", "A"}},
        {"new list without the hot-list marker runs to the end", newList(kRowA) + dayList(kRowD), {"A", "D"}},
        {"hot list without the end marker runs to the end", "<p>" + hotList(kRowB) + kRowD, {"B", "D"}},
        {"no list forms", "<div>" + kRowA + kRowB + "</div>", {}},
        {"empty page", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto node = TRVRecommendNode::nodeWithSong(nullptr);
        vista->addRecommendedLists(c.page, node);
        EXPECT_EQ(childTitles(*node), c.titles);
    }
}

TEST_F(TFVistaChartScanning, SongsAlreadyInTheRegionAreNotAddedAgain) {
    vista->addRecommendedSongs(kRowA + kRowB, region);
    // Of these three rows only C is new. It goes to the end, and A and B keep their places from
    // the first call.
    vista->addRecommendedSongs(kRowB + kRowC + kRowA, region);
    EXPECT_EQ(childTitles(*region), (std::vector<std::string>{"A", "B", "C"}));
    // Each added node must point back to the region it was added to, not merely appear among its
    // children.
    for (const auto& child : *region->children()) EXPECT_EQ(child->parent(), region);
}

}  // namespace
