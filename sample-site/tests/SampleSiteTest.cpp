/*
 * Checks the SampleSite object itself: request counts, start and stop, connection reuse and the
 * options for benchmark pages. Each test makes its own site instead of sharing one, because the
 * tests stop it, reset it or build it with other options.
 */
#include "SiteClient.h"
#include "StepReader.h"

#include "sample-site/SampleSite.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>

namespace sample_site {
namespace {

// A count belongs to the exact path and query: two requests for area 1 and one for area 2 leave
// the bare "/yueku/area.php" at 0. The posted form is counted under its path alone.
TEST(SampleSiteTest, CountsRequestsByPathAndQueryAsSent) {
    SampleSite site;
    ASSERT_TRUE(site.start());
    const std::string chart = site.chartBase() + "/yueku/area.php?area=";
    testing::get(chart + "1");
    testing::get(chart + "1");
    testing::get(chart + "2");
    testing::post(site.lyricsBase() + "/asp/s_music.asp", testing::searchBody("晚风", "林远舟"));
    testing::get(site.imageBase() + "/photos/none.png");

    EXPECT_EQ(site.requestCount("/yueku/area.php?area=1"), 2u);
    EXPECT_EQ(site.requestCount("/yueku/area.php?area=2"), 1u);
    EXPECT_EQ(site.requestCount("/yueku/area.php"), 0u);
    EXPECT_EQ(site.requestCount("/asp/s_music.asp"), 1u);
    EXPECT_EQ(site.requestCount("/photos/none.png"), 1u);
    site.resetCounts();
    EXPECT_EQ(site.requestCount("/yueku/area.php?area=1"), 0u);
}

TEST(SampleSiteTest, ServesEverySiteOnOnePortAndStartsAgainAfterStop) {
    SampleSite site;
    ASSERT_TRUE(site.start());
    // Kept before the stop, since port() is 0 afterwards and the restart asks for the same number.
    const uint16_t port = site.port();
    const std::string suffix = ":" + std::to_string(port);
    for (const std::string& base : {site.lyricsBase(), site.chartBase(), site.imageBase()}) {
        EXPECT_TRUE(base.ends_with(suffix)) << base;
        EXPECT_EQ(testing::get(base + "/").status, 200) << base;
    }
    // Starting a running site is refused, and so is starting a second one on a port in use.
    EXPECT_FALSE(site.start());

    SampleSite rival;
    EXPECT_FALSE(rival.start(port));

    site.stop();
    EXPECT_EQ(site.port(), 0);
    // The old port must no longer answer, which shows that stop really closed the listener.
    EXPECT_FALSE(testing::get("http://127.0.0.1" + suffix + "/").transferred);
    ASSERT_TRUE(site.start(port));
    EXPECT_EQ(testing::get(site.chartBase() + "/yueku/area.php?area=3").status, 200);
}

// Returning the full size tells libcurl that the data was taken; a smaller number would abort the
// transfer.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// A client that sends its requests one after another to one host needs one connection.
TEST(SampleSiteTest, KeepsTheConnectionForTheNextRequest) {
    SampleSite site;
    ASSERT_TRUE(site.start());
    // One handle serves all four requests because libcurl keeps open connections with the handle.
    const std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), curl_easy_cleanup);
    ASSERT_TRUE(handle);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, discard);
    const std::string paths[] = {"/", "/asp/lrc.asp?id=1", "/asp/lrc.asp?id=2", "/"};
    long connections = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        curl_easy_setopt(handle.get(), CURLOPT_URL, (site.lyricsBase() + path).c_str());
        ASSERT_EQ(curl_easy_perform(handle.get()), CURLE_OK);
        long opened = 0;
        // Counts the connections newly opened by the last transfer alone, so the values are
        // summed: 1 + 0 + 0 + 0 when the first is reused.
        curl_easy_getinfo(handle.get(), CURLINFO_NUM_CONNECTS, &opened);
        connections += opened;
    }
    EXPECT_EQ(connections, 1);
}

TEST(SampleSiteTest, OptionsSizeTheBenchmarkPages) {
    SampleSite site(SampleSiteOptions{.maxBenchRows = 50, .benchChartSongs = 300});
    ASSERT_TRUE(site.start());
    testing::Fetched result =
        testing::post(site.lyricsBase() + "/asp/s_music.asp", testing::searchBody("bench-rows-2000", "某人"));
    // The title asks for 2000 rows, and maxBenchRows cuts that to 50.
    EXPECT_EQ(testing::readResultRows(testing::fromGb18030(result.body).value_or("")).size(), 50u);

    testing::Fetched chart = testing::get(site.chartBase() + "/yueku/area.php?area=4");
    testing::ChartListsRead lists = testing::readChartLists(testing::fromGb18030(chart.body).value_or(""));
    ASSERT_TRUE(lists.newSongs && lists.hotSongs);
    EXPECT_GE(lists.newSongs->size(), 300u);
    EXPECT_GE(lists.hotSongs->size(), 300u);
    // With benchChartSongs at 300, the last new song carries the number 300.
    EXPECT_EQ(lists.newSongs->back().title, "Bench Song 300");
}

}  // namespace
}  // namespace sample_site
