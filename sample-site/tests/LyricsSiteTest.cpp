/*
 * Checks the lyrics search and the LRC downloads of a running SampleSite. A search is posted as
 * GB18030 form data, the answer is decoded and its rows are read with readResultRows, whose links
 * then lead to the LRC addresses. Broken answers are asked for by special titles and ids rather
 * than by switching the site, so the tests share one instance and leave nothing to undo.
 */
#include "SiteClient.h"
#include "StepReader.h"

#include "sample-site/SampleSite.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sample_site {
namespace {

using testing::fromGb18030;
using testing::ResultRowRead;

class LyricsSiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site_ = new SampleSite();
        ASSERT_TRUE(site_->start());
    }
    static void TearDownTestSuite() { delete site_; }

    // Returns the answer undecoded, for tests in which the transfer or the decoding is meant to
    // fail; the others go through resultPage.
    static testing::Fetched search(std::string_view title, std::string_view artist) {
        return testing::post(site_->lyricsBase() + "/asp/s_music.asp", testing::searchBody(title, artist));
    }
    // The result page for the title and artist, decoded; fails the test when it does not decode.
    static std::string resultPage(std::string_view title, std::string_view artist) {
        testing::Fetched fetched = search(title, artist);
        // EXPECT is used because ASSERT needs a function that returns void. After a failure the
        // caller goes on with whatever decoded, or with an empty page that has no rows.
        EXPECT_TRUE(fetched.transferred);
        std::optional<std::string> page = fromGb18030(fetched.body);
        EXPECT_TRUE(page) << "no GB18030";
        return page.value_or("");
    }
    static testing::Fetched lrc(const std::string& link) { return testing::get(site_->lyricsBase() + link); }

    static SampleSite* site_;
};

SampleSite* LyricsSiteTest::site_ = nullptr;

// The part of a result row that is compared exactly; the user info is only required not to be
// empty.
struct Found {
    std::string title;
    std::string artist;
    std::string link;
};

TEST_F(LyricsSiteTest, SearchFindsTheSongItsVersionsAndResemblingTitlesInRowsTheRowStepsRead) {
    // Beyond exact hits, the cases cover a simplified key that finds a traditional title, a key in
    // other letter case, one artist out of a joint credit, and a title that matches nothing. Rows
    // are listed in page order, which the test compares too.
    const struct {
        const char* title;
        const char* artist;
        std::vector<Found> rows;
    } cases[] = {
        {"晚风", "林远舟",
         {{"晚风", "林远舟", "/asp/lrc.asp?id=101"},
          {"晚风 (Live)", "林远舟", "/asp/lrc.asp?id=102"},
          {"晚风", "林远舟 & 苏晚晴", "/asp/lrc.asp?id=103"},
          {"晚风里的车站", "林远舟", "/asp/lrc.asp?id=104"}}},
        {"风中的信箱", "叶知秋", {{"風中的信箱", "葉知秋", "/asp/lrc.asp?id=106"}}},
        {"paper lanterns", "THE GRAY HOURS",
         {{"Paper Lanterns", "The Gray Hours", "/asp/lrc.asp?id=110"},
          {"Paper Lanterns (Acoustic)", "The Gray Hours", "/asp/lrc.asp?id=111"}}},
        {"Salt & Sugar", "Mira Vale", {{"Salt & Sugar", "Mira Vale", "/asp/lrc.asp?id=112"}}},
        {"旧城南", "白露", {{"旧城南", "陈默 & 白露", "/asp/lrc.asp?id=108"}}},
        {"没有这首歌", "林远舟", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.artist);
        std::vector<ResultRowRead> rows = testing::readResultRows(resultPage(c.title, c.artist));
        // The sizes must agree before the loop, which uses one index for both vectors.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].title, c.rows[i].title);
            EXPECT_EQ(rows[i].artist, c.rows[i].artist);
            EXPECT_EQ(rows[i].link, c.rows[i].link);
            EXPECT_FALSE(rows[i].userInfo.empty());
        }
    }
}

TEST_F(LyricsSiteTest, KeyWithAmpersandAndEqualsSignArrivesWhole) {
    // searchBody sends "A%26B%3DC%20D%3DE%26F", so no bare "&" or "=" can cut the key short. The
    // page repeats the key with each "&" written as "&amp;".
    EXPECT_NE(resultPage("A&B=C", "D=E&F").find("搜索“A&amp;B=C D=E&amp;F”"), std::string::npos);

    // The same signs must also survive in a row's artist cell, where the reader turns "&amp;" back
    // into "&".
    std::vector<ResultRowRead> rows = testing::readResultRows(resultPage(search::kTwoRows, "Tom & Jerry=Friends"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, search::kTwoRows);
    EXPECT_EQ(rows[0].artist, "Tom & Jerry=Friends");
}

TEST_F(LyricsSiteTest, FaultTitlesGiveTheirRows) {
    // Links and titles are kept as separate lists because a faulty row can pair its title with a
    // link from another row. An empty pair means that no row was read.
    const struct {
        std::string_view title;
        std::vector<std::string> links;  // as the row steps read them, in page order
        std::vector<std::string> titles;
    } cases[] = {
        {search::kNoRows, {}, {}},
        {search::kRowMarkerFirst, {}, {}},  // the first skip to the row marker fails
        {search::kDownloadClosed, {"/asp/lrc.asp?id=closed"}, {"fault-download-closed"}},
        {search::kDownloadMissing, {"/asp/lrc.asp?id=missing"}, {"fault-download-missing"}},
        {search::kLrcUnparsable, {"/asp/lrc.asp?id=unparsable"}, {"fault-lrc-unparsable"}},
        // The first row takes the second row's path, and the second is not read on its own.
        {search::kRowWithoutLink, {"/asp/lrc.asp?id=live"}, {"fault-row-without-link"}},
        {search::kEmptyTitle, {"/asp/lrc.asp?id=first"}, {"fault-empty-title"}},
        {search::kTwoRows, {"/asp/lrc.asp?id=first", "/asp/lrc.asp?id=second"}, {"fault-two-rows", "fault-two-rows"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<ResultRowRead> rows = testing::readResultRows(resultPage(c.title, "某人"));
        std::vector<std::string> links;
        std::vector<std::string> titles;
        for (const ResultRowRead& row : rows) {
            links.push_back(row.link);
            titles.push_back(row.title);
            EXPECT_EQ(row.artist, "某人");
        }
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(titles, c.titles);
    }
    // Proves that this page does have a marker, at its very start. Its empty result thus comes
    // from the marker's place, unlike that of the page without rows.
    EXPECT_TRUE(resultPage(search::kRowMarkerFirst, "某人").starts_with("<tr class=\"album_bg4\" >"));
    // The number at the end of this title sets the row count: 2000 asked for, 2000 read.
    EXPECT_EQ(testing::readResultRows(resultPage("bench-rows-2000", "某人")).size(), 2000u);
}

// Separates the ways an answer can fail: the transfer breaks off, the body is empty under status
// 200, the bytes do not decode, the file is a 404, or the text decodes but is no regular LRC.
TEST_F(LyricsSiteTest, BrokenAnswersFailAsTheirTitlesSay) {
    EXPECT_FALSE(search(search::kFailedTransfer, "某人").transferred);
    testing::Fetched empty = search(search::kEmptyPage, "某人");
    EXPECT_TRUE(empty.transferred);
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.body, "");
    testing::Fetched undecodable = search(search::kUndecodablePage, "某人");
    // Checked first because an empty body would decode without error, and the next line would then
    // blame the wrong thing.
    EXPECT_FALSE(undecodable.body.empty());
    EXPECT_FALSE(fromGb18030(undecodable.body));

    EXPECT_FALSE(lrc("/asp/lrc.asp?id=closed").transferred);
    testing::Fetched missing = lrc("/asp/lrc.asp?id=missing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "");
    std::optional<std::string> unparsable = fromGb18030(lrc("/asp/lrc.asp?id=unparsable").body);
    // Decoding has to succeed here, so that the fault lies in the tags and not in the encoding.
    ASSERT_TRUE(unparsable);
    EXPECT_NE(unparsable->find("[00:15.00][ar:"), std::string::npos);  // a tag run broken by a header tag
}

TEST_F(LyricsSiteTest, LrcTextsCarryTheSiteNames) {
    const std::string base = site_->lyricsBase();
    const std::string host = base.substr(std::string("http://").size());
    const std::string domain = host.substr(host.find('.') + 1);
    const std::string names[] = {"千千歌词", "歌词千千", base, host, domain, "qianqian"};
    std::vector<std::string> links;
    // Thirteen songs by number and four by word make seventeen texts to read.
    for (int id = 101; id <= 113; ++id) {
        links.push_back("/asp/lrc.asp?id=" + std::to_string(id));
    }
    for (const char* special : {"first", "second", "live", "bench"}) {
        links.push_back(std::string("/asp/lrc.asp?id=") + special);
    }
    std::string all;
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        std::optional<std::string> text = fromGb18030(lrc(link).body);
        ASSERT_TRUE(text);
        EXPECT_GE(std::count(text->begin(), text->end(), '['), 9);
        EXPECT_EQ(text->find("{{"), std::string::npos);
        EXPECT_TRUE(text->find("千千歌词") != std::string::npos || text->find("歌词千千") != std::string::npos);
        EXPECT_NE(text->find("qianqian"), std::string::npos);
        // No single text has to carry each spelling of the site's name; the loop after this one
        // searches all the texts joined together.
        all += *text;
    }
    for (const std::string& name : names) {
        EXPECT_NE(all.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace sample_site
