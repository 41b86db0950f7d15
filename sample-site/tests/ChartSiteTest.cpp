/*
 * Checks the chart pages, song pages, artist pages and photos of a running SampleSite over HTTP.
 * The tests fetch with SiteClient, decode GB18030 and pick values out with the StepReader
 * functions, so an expectation covers both the page's bytes and the markers those readers look
 * for. One site serves the whole suite, and chart faults are the one setting the tests change on
 * it.
 */
#include "SiteClient.h"
#include "StepReader.h"

#include "sample-site/SampleSite.h"

#include <platform/image/Image.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace sample_site {
namespace {

using testing::ChartListsRead;
using testing::ChartSongRead;
using testing::fromGb18030;

// The site outlives each test, so a fault left switched on would spoil the tests that follow;
// TearDown clears all four areas whichever of them a test touched.
class ChartSiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site_ = new SampleSite();
        ASSERT_TRUE(site_->start());
    }
    static void TearDownTestSuite() { delete site_; }
    void TearDown() override {
        for (int area = 1; area <= 4; ++area) {
            site_->setChartFault(area, ChartFault::None);
        }
    }

    // Gives the raw answer rather than decoded text, since the fault test also looks at the
    // transfer flag and at bytes that do not decode.
    static testing::Fetched chart(int area) {
        return testing::get(site_->chartBase() + "/yueku/area.php?area=" + std::to_string(area));
    }
    // A page of the chart site or the image host, decoded; empty when it does not decode.
    static std::string page(const std::string& url) { return fromGb18030(testing::get(url).body).value_or(""); }
    static std::string songPage(std::string_view id) {
        return page(site_->chartBase() + "/yueku/m/" + std::string(id) + ".html");
    }
    static std::string artistPage(std::string_view id) {
        return page(site_->chartBase() + "/yueku/s/" + std::string(id) + ".html");
    }

    static SampleSite* site_;
};

SampleSite* ChartSiteTest::site_ = nullptr;

// A set drops repeated titles, so sizes taken from it count distinct titles, not rows.
std::set<std::string> titlesOf(const std::vector<ChartSongRead>& songs) {
    std::set<std::string> titles;
    for (const ChartSongRead& song : songs) {
        titles.insert(song.title);
    }
    return titles;
}

TEST_F(ChartSiteTest, RegionChartsHoldBothListsInRowsTheListStepsRead) {
    // Titles are expected as they stand in the HTML: the chart reader, unlike the one for result
    // rows, leaves entities alone, hence "&amp;" in region 4.
    const struct {
        int area;
        const char* inBothLists;
        const char* onlyInDayList;
        const char* alsoPresent;
    } cases[] = {
        {1, "晚风", "长夜电台", "一万次日落"},
        {2, "風中的信箱", "老街的雨", "一万次日落"},  // a song of region 1 too
        {4, "Salt &amp; Sugar", "Quiet Machines", "Paper Lanterns"},
        {3, "별빛 정류장", "さよならの駅", "夏の終わりの手紙"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        testing::Fetched fetched = chart(c.area);
        std::optional<std::string> text = fromGb18030(fetched.body);
        ASSERT_TRUE(text);
        ChartListsRead lists = testing::readChartLists(*text);
        // Both lists are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(lists.newSongs && lists.hotSongs);
        std::set<std::string> newTitles = titlesOf(*lists.newSongs);
        std::set<std::string> hotTitles = titlesOf(*lists.hotSongs);
        std::set<std::string> all = newTitles;
        all.insert(hotTitles.begin(), hotTitles.end());
        EXPECT_GE(all.size(), 8u);
        EXPECT_TRUE(newTitles.count(c.inBothLists) && hotTitles.count(c.inBothLists));
        // The day list comes after the hot list's end marker. Its own title turning up here would
        // mean that the hot list was read past that marker.
        EXPECT_FALSE(all.count(c.onlyInDayList));
        EXPECT_TRUE(all.count(c.alsoPresent));
        for (const ChartSongRead& song : *lists.newSongs) {
            EXPECT_TRUE(song.songPath.ends_with(".html") && song.artistPath.ends_with(".html")) << song.title;
            EXPECT_FALSE(song.artist.empty());
        }
    }
}

TEST_F(ChartSiteTest, FaultSwitchChangesOneRegionOnly) {
    // What the body must look like: Page has bytes that decode, Empty has no bytes, NoGb18030 has
    // bytes that do not decode. An empty body still decodes, to empty text, which is why the two
    // checks on it below are separate.
    enum class Body { Page, Empty, NoGb18030 };
    const struct {
        ChartFault fault;
        bool transferred;
        Body body;
        bool newList;
        bool hotList;
    } cases[] = {
        {ChartFault::None, true, Body::Page, true, true},
        {ChartFault::Empty, true, Body::Empty, false, false},
        {ChartFault::NoForms, true, Body::Page, false, false},
        {ChartFault::HotOnly, true, Body::Page, false, true},
        {ChartFault::NewOnlyWithoutHotMarker, true, Body::Page, true, false},
        {ChartFault::Fail, false, Body::Empty, false, false},
        {ChartFault::Undecodable, true, Body::NoGb18030, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Each case overwrites the fault of the one before, so no reset is needed inside the loop.
        site_->setChartFault(2, c.fault);
        testing::Fetched fetched = chart(2);
        EXPECT_EQ(fetched.transferred, c.transferred);
        std::optional<std::string> text = fromGb18030(fetched.body);
        EXPECT_EQ(fetched.body.empty(), c.body == Body::Empty);
        EXPECT_EQ(text.has_value(), c.body != Body::NoGb18030);
        ChartListsRead lists = testing::readChartLists(text.value_or(""));
        // A list that is absent and a list without songs both count as "no list" here.
        EXPECT_EQ(lists.newSongs && !lists.newSongs->empty(), c.newList);
        EXPECT_EQ(lists.hotSongs && !lists.hotSongs->empty(), c.hotList);
        // Region 1 is read again under each fault of region 2 and must keep both lists.
        ChartListsRead other = testing::readChartLists(fromGb18030(chart(1).body).value_or(""));
        EXPECT_TRUE(other.newSongs && other.hotSongs);
    }
    // Song links are still on the page under NoForms, so the lists are missing for want of their
    // form markers and not for want of rows.
    site_->setChartFault(2, ChartFault::NoForms);
    EXPECT_NE(fromGb18030(chart(2).body).value_or("").find("<a href=\"/yueku/m/"), std::string::npos);
}

// Follows the chain a player needs: the song page names a download page in down_url, and that page
// names the media file in ask_music_song_url. The later checks break the chain at one link at a
// time.
TEST_F(ChartSiteTest, SongPageLeadsToTheDownloadPageAndItsPlayableAddress) {
    const std::string base = site_->chartBase();
    std::optional<std::string> downUrl = testing::quotedAfter(songPage("118001"), "down_url = \"");
    ASSERT_EQ(downUrl, base + "/yueku/down/118001.html");
    // The download page is read without the Chinese decoding, so it is plain ASCII.
    const std::string download = testing::get(*downUrl).body;
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second. An empty page would pass, but the next check would then
    // find no address.
    EXPECT_TRUE(std::all_of(download.begin(), download.end(), [](char c) { return c > 0 && c < 0x7f; }));
    EXPECT_EQ(testing::quotedAfter(download, "ask_music_song_url=\""), base + "/media/118001.mp3");

    EXPECT_FALSE(testing::quotedAfter(songPage(chart::kSongWithoutDownUrl), "down_url = \""));
    // quotedAfter only cuts out text, so the address comes back as written, whatever its scheme.
    EXPECT_EQ(testing::quotedAfter(songPage(chart::kSongWithFileDownUrl), "down_url = \""), "file:///etc/passwd");
    // Here the first link is present and the second is missing: the song page does name a download
    // page, but that page gives no song address.
    std::optional<std::string> quietDownUrl = testing::quotedAfter(songPage(chart::kSongWithoutSongUrl), "down_url = \"");
    ASSERT_TRUE(quietDownUrl);
    EXPECT_FALSE(testing::quotedAfter(testing::get(*quietDownUrl).body, "ask_music_song_url=\""));
}

TEST_F(ChartSiteTest, ArtistPagesLinkThePhotosOfTheImageHost) {
    const std::string imageBase = site_->imageBase();
    const struct {
        std::string_view artist;
        const char* firstPhoto;  // nullptr: the photo steps fail
    } cases[] = {
        {chart::kArtistOfThreeSongs, "/photos/2101.png"},
        {"2302", "/photos/2302.jpg"},
        {chart::kArtistWithTwoPhotos, "/photos/2201.png"},
        {chart::kArtistWithoutImage, nullptr},
        {chart::kArtistWithoutPage, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.artist);
        std::optional<std::string> address = testing::photoAddress(artistPage(c.artist), imageBase);
        // An artist without an image and one without a page look alike to photoAddress, which
        // gives none for both. The status check after the loop tells that the second is really a
        // 404.
        if (!c.firstPhoto) {
            EXPECT_FALSE(address);
            continue;
        }
        ASSERT_EQ(address, imageBase + c.firstPhoto);
        std::shared_ptr<const platform::Image> photo = platform::Image::fromData(testing::get(*address).body);
        // The bytes must decode as an image before its width can be asked for.
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->width(), 96u);
    }
    EXPECT_EQ(testing::get(site_->chartBase() + "/yueku/s/" + std::string(chart::kArtistWithoutPage) + ".html").status,
              404);
}

TEST_F(ChartSiteTest, SecondPhotoOfAnArtistIsAnotherPicture) {
    const std::string page = artistPage(chart::kArtistWithTwoPhotos);
    // The pattern and the page are named locals because the regex iterators refer to both for as
    // long as the loop runs.
    const std::regex image("<img src=\"([^\"]+)\"");
    std::vector<std::shared_ptr<const platform::Image>> photos;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), image); match != std::sregex_iterator(); ++match) {
        photos.push_back(platform::Image::fromData(testing::get((*match)[1]).body));
        ASSERT_TRUE(photos.back()) << (*match)[1];
    }
    ASSERT_EQ(photos.size(), 2u);
    // Pixels are compared, not addresses, so one picture served under two names would fail.
    EXPECT_NE(photos[0]->rgba(), photos[1]->rgba());
}

TEST_F(ChartSiteTest, OneArtistPageServesThreeChartSongs) {
    ChartListsRead lists = testing::readChartLists(fromGb18030(chart(1).body).value_or(""));
    ASSERT_TRUE(lists.newSongs && lists.hotSongs);
    // Song paths go into a set because a song may stand in both lists; it then counts once.
    std::set<std::string> songs;
    for (const auto* list : {&*lists.newSongs, &*lists.hotSongs}) {
        for (const ChartSongRead& song : *list) {
            // The reader captures what follows "/yueku/s/" up to the quote, so the path is the
            // artist's id with ".html" and no directory.
            if (song.artistPath == std::string(chart::kArtistOfThreeSongs) + ".html") {
                songs.insert(song.songPath);
            }
        }
    }
    EXPECT_EQ(songs.size(), 3u);
}

}  // namespace
}  // namespace sample_site
