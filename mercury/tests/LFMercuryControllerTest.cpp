/*
 * Drives lyrics searches from find() to the owner's callbacks against sites on loopback, and
 * checks the answer, the downloads made and the controller's own fields. MercuryFind works on the
 * sample site of its base fixture; MercuryOwnSite points the setting MercuryURLBase at a server of
 * its own, whose page and lyrics each test hands to serve(). The recording owner gathers calls and
 * answers across searches, so a test that calls search() in a loop has to clear both before each
 * round.
 */
#include "LFMercuryController.h"

#include "LoopbackServer.h"
#include "MercurySiteTest.h"
#include "RecordingOwner.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/ResultPage.h"
#include "trv/HostStringServices.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVRetriever.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
namespace search = sample_site::search;

const std::string kEnglishWarning = "MUST DELETE this lyrics within 24 hours after download";

// The controller with its fields in view.
class ObservedController : public LFMercuryController {
public:
    explicit ObservedController(std::shared_ptr<TRVOwner> owner) : LFMercuryController(std::move(owner), nullptr) {}
    using LFMercuryController::htmlContent;
    using LFMercuryController::lyricsCandidites;
    using LFMercuryController::lyricsPopularity;
};

class MercuryFind : public MercurySiteTest {
protected:
    // Searches and waits for the first complete answer.
    const RecordingOwner::Answer& search(const std::string& title, std::optional<std::string> artist) {
        EXPECT_TRUE(controller->find(TRVSong::songWithTitle(title, std::move(artist), std::nullopt)));
        EXPECT_TRUE(owner->waitForAnswers(1)) << "no answer for " << title;
        // The match covers everything recorded so far, so a second search() in one test fails here
        // unless calls and answers were cleared. A leftover answer would also satisfy
        // waitForAnswers(1) at once and be taken for the new one.
        EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending"));
        // After a timeout an empty answer is put in, so that front() is valid and the test fails
        // in its expectations instead of crashing. The returned reference points into
        // owner->answers and must not be used once that list is cleared.
        if (owner->answers.empty()) owner->answers.emplace_back();
        return owner->answers.front();
    }

    // The absolute address made of the base and a row's path, the form in which both
    // blockingLoads() and a candidate's url() give it.
    static std::string lrcUrl(const std::string& id) { return base() + "/asp/lrc.asp?id=" + id; }

    // A missing name or artist is shown as "none", which gives a readable mismatch instead of an
    // access to an empty optional.
    static std::vector<std::string> names(const TRVSongList& songs) {
        std::vector<std::string> result;
        for (const auto& song : songs) result.push_back(song->name().value_or("none") + " / " + song->artist().value_or("none"));
        return result;
    }

    // The text as the parser left it, line by line. It differs from absoluteString(), which still
    // has the time tags and the warning.
    static std::string lines(const TRVSong& song) {
        std::string text;
        for (const auto& tuple : song.lyrics()->allTuples()) text += tuple->line() + "\n";
        return text;
    }

    // Declared before the controller because members are initialised in declaration order and the
    // controller's initialiser passes the owner on.
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<ObservedController> controller = std::make_shared<ObservedController>(owner);
};

TEST_F(MercuryFind, OneEqualRowIsDownloadedOnceAndAnswersWithItsWatermarkedText) {
    const auto searched = TRVSong::songWithTitle("一万次日落", "陈默", std::nullopt);
    ASSERT_TRUE(controller->find(searched));
    ASSERT_TRUE(owner->waitForAnswers(1));
    EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending"));
    const auto& answer = owner->answers[0];

    // The server's count and the client's own record have to agree: a second request for the same
    // row would show in either.
    EXPECT_EQ(site().requestCount("/asp/lrc.asp?id=109"), 1u);
    EXPECT_THAT(blockingLoads(), ElementsAre(lrcUrl("109")));
    ASSERT_EQ(answer.candidates.size(), 1u);
    const TRVSong& candidate = *answer.candidates[0];
    EXPECT_THAT(names(answer.candidates), ElementsAre("一万次日落 / 陈默"));
    EXPECT_EQ(candidate.lyrics()->url()->absoluteString(), lrcUrl("109"));
    EXPECT_EQ(candidate.lyrics()->state(), TRV_LYRICS_STATE_OKAY);

    ASSERT_TRUE(answer.lyricsText);
    EXPECT_EQ(*answer.lyricsText, candidate.lyrics()->absoluteString());
    EXPECT_THAT(*answer.lyricsText, HasSubstr("[00:09.60]我在天台上数着云"));
    // The line at 3 s held two occurrences of the site's names. Each becomes a whole warning, and
    // the space between them stays.
    EXPECT_THAT(*answer.lyricsText, HasSubstr("[00:03.00]" + kEnglishWarning + " " + kEnglishWarning));
    for (const std::string name : {"千千歌词", "歌词千千", "qianqian", "localhost"}) {
        EXPECT_THAT(*answer.lyricsText, Not(HasSubstr(name))) << name;
    }
    // The parser blanks the warning out of the lines again.
    EXPECT_THAT(lines(candidate), HasSubstr("我在天台上数着云"));
    EXPECT_THAT(lines(candidate), Not(HasSubstr("MUST DELETE")));

    // The retriever's copy of the song and the controller's own list.
    EXPECT_NE(answer.song, searched);
    EXPECT_EQ(answer.song->name(), "一万次日落");
    EXPECT_EQ(answer.list, controller->lyricsCandidites);
    // The number of the last download tried, counted from 0 within a search: one attempt leaves 0,
    // four leave 3.
    EXPECT_EQ(controller->lyricsPopularity, 0);
}

// The row's title and artist contain the searched ones but do not equal them. Such a row is
// downloaded and listed, while the lyrics text of the answer is reserved for an equal row.
TEST_F(MercuryFind, SimilarRowIsListedButNotFound) {
    const auto& answer = search("旧城", "陈默");

    EXPECT_FALSE(answer.lyricsText);
    EXPECT_THAT(names(answer.candidates), ElementsAre("旧城南 / 陈默 & 白露"));
    // The candidate is complete, with its lyrics loaded and parsed, even though the answer as a
    // whole is not-found.
    EXPECT_THAT(lines(*answer.candidates[0]), Not(IsEmpty()));
    EXPECT_THAT(blockingLoads(), ElementsAre(lrcUrl("108")));
}

TEST_F(MercuryFind, EqualAndSimilarRowsAreAllDownloadedInPageOrder) {
    const auto& answer = search("晚风", "林远舟");

    EXPECT_THAT(names(answer.candidates),
                ElementsAre("晚风 / 林远舟", "晚风 (Live) / 林远舟", "晚风 / 林远舟 & 苏晚晴", "晚风里的车站 / 林远舟"));
    EXPECT_THAT(blockingLoads(), ElementsAre(lrcUrl("101"), lrcUrl("102"), lrcUrl("103"), lrcUrl("104")));
    ASSERT_TRUE(answer.lyricsText);
    // Of the four candidates only the first equals the search in both title and artist, so its
    // text is the answer; the other three are similar rows.
    EXPECT_EQ(*answer.lyricsText, answer.candidates[0]->lyrics()->absoluteString());
    EXPECT_EQ(controller->lyricsPopularity, 3);
}

TEST_F(MercuryFind, TwoEqualRowsAreNumberedInPageOrderAndTheFirstAnswers) {
    const auto& answer = search(std::string(search::kTwoRows), "sample");

    EXPECT_THAT(blockingLoads(), ElementsAre(lrcUrl("first"), lrcUrl("second")));
    ASSERT_EQ(answer.candidates.size(), 2u);
    EXPECT_THAT(lines(*answer.candidates[0]), HasSubstr("first line one"));
    EXPECT_THAT(lines(*answer.candidates[1]), HasSubstr("second"));
    EXPECT_EQ(controller->lyricsPopularity, 1);
    // A later equal row must not overwrite the text taken from the first one; it only joins the
    // candidates.
    ASSERT_TRUE(answer.lyricsText);
    EXPECT_THAT(*answer.lyricsText, HasSubstr("first line one"));
}

// Pages that give the not-found answer without any download.
TEST_F(MercuryFind, PagesWithoutReadableRowsGiveTheNotFoundAnswer) {
    for (const std::string_view title :
         {search::kFailedTransfer, search::kEmptyPage, search::kUndecodablePage, search::kNoRows, search::kRowMarkerFirst}) {
        SCOPED_TRACE(title);
        owner->calls.clear();
        owner->answers.clear();
        const auto& answer = search(std::string(title), "sample");
        EXPECT_FALSE(answer.lyricsText);
        EXPECT_THAT(answer.candidates, IsEmpty());
        // The record of loads is not cleared between the titles, so this holds for all the pages
        // tried so far, not just the current one.
        EXPECT_THAT(blockingLoads(), IsEmpty());
    }
}

TEST_F(MercuryFind, RowWithEmptyTitleIsSkippedAndTheNextRowRead) {
    const auto& answer = search(std::string(search::kEmptyTitle), "sample");

    EXPECT_THAT(blockingLoads(), ElementsAre(lrcUrl("first")));
    EXPECT_THAT(names(answer.candidates), ElementsAre(std::string(search::kEmptyTitle) + " / sample"));
    EXPECT_TRUE(answer.lyricsText);
}

TEST_F(MercuryFind, RowWithoutDownloadPathTakesTheNextRowsPath) {
    const auto& answer = search(std::string(search::kRowWithoutLink), "sample");

    // The searched title is paired with the download of the row after it, so the candidate has one
    // row's names and another row's lyrics. The page gives one candidate, not two.
    EXPECT_THAT(blockingLoads(), ElementsAre(lrcUrl("live")));
    EXPECT_THAT(names(answer.candidates), ElementsAre(std::string(search::kRowWithoutLink) + " / sample"));
    ASSERT_TRUE(answer.lyricsText);
    EXPECT_THAT(*answer.lyricsText, HasSubstr("live line one"));
}

TEST_F(MercuryFind, SongWithoutArtistIsPostedAndNotFound) {
    const auto& answer = search("一万次日落", std::nullopt);

    // The form is still sent, so a missing artist does not make find() refuse; the search runs and
    // ends with no matching row.
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 1u);
    EXPECT_FALSE(answer.lyricsText);
    EXPECT_THAT(answer.candidates, IsEmpty());
    EXPECT_THAT(blockingLoads(), IsEmpty());
}

TEST_F(MercuryFind, OnlyTheSecondOfTwoQuickSearchesAnswers) {
    ASSERT_TRUE(controller->find(TRVSong::songWithTitle("一万次日落", "陈默", std::nullopt)));
    // Started before anything waits for the first search, so this one supersedes a search that is
    // still under way. Both calls return true; the caller learns only from the answers that the
    // first was dropped.
    ASSERT_TRUE(controller->find(TRVSong::songWithTitle("旧城", "陈默", std::nullopt)));
    ASSERT_TRUE(owner->waitForAnswers(1));
    // A stray answer to the first search would come before the answer to a later one.
    ASSERT_TRUE(controller->find(TRVSong::songWithTitle("无人知晓的歌", "佚名", std::nullopt)));
    ASSERT_TRUE(owner->waitForAnswers(2));

    EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending", "didFinishFinding",
                                          "didFinishRecommending"));
    EXPECT_EQ(owner->answers[0].song->name(), "旧城");
    EXPECT_EQ(owner->answers[1].song->name(), "无人知晓的歌");
    // 108 is the row of the second search. With 109 absent, the first search was abandoned before
    // its download and not merely kept from the owner.
    EXPECT_THAT(blockingLoads(), ElementsAre(lrcUrl("108")));
}

TEST_F(MercuryFind, NextSearchEmptiesTheListTheOwnerHolds) {
    // The shared pointer is copied out of the answer so that the test goes on holding the very
    // list the owner was given.
    const std::shared_ptr<const TRVSongList> list = search("一万次日落", "陈默").list;
    ASSERT_EQ(list->size(), 1u);

    ASSERT_TRUE(controller->find(TRVSong::songWithTitle("旧城", "陈默", std::nullopt)));
    // Checked before any waiting: find() empties the list in place before it returns. Whoever
    // needs the old candidates afterwards has to copy them first.
    EXPECT_THAT(*list, IsEmpty());
    ASSERT_TRUE(owner->waitForAnswers(2));
    // The same list object serves one search after the other, so holding the pointer gives no
    // snapshot of a search.
    EXPECT_EQ(owner->answers[1].list, list);
}

TEST_F(MercuryFind, CandidateWhoseDownloadFailsIsDropped) {
    for (const std::string_view title : {search::kDownloadClosed, search::kDownloadMissing, search::kLrcUnparsable}) {
        SCOPED_TRACE(title);
        owner->calls.clear();
        owner->answers.clear();
        // The record of loads grows over the whole loop, so the single attempt for each title is
        // measured as a difference.
        const size_t loadsBefore = blockingLoads().size();
        const auto& answer = search(std::string(title), "sample");
        EXPECT_FALSE(answer.lyricsText);
        EXPECT_THAT(answer.candidates, IsEmpty());
        EXPECT_EQ(blockingLoads().size(), loadsBefore + 1);
        // The numbering starts afresh with each search, so the one failed attempt leaves 0 for
        // every title in the loop.
        EXPECT_EQ(controller->lyricsPopularity, 0) << "the number is used up by the attempt";
    }
}

TEST_F(MercuryFind, TitleWithAmpersandFindsItsSong) {
    const auto& answer = search("Salt & Sugar", "Mira Vale");

    EXPECT_THAT(names(answer.candidates), ElementsAre("Salt & Sugar / Mira Vale"));
    EXPECT_TRUE(answer.lyricsText);
    // The page holds the ampersand as an entity while the candidate's name has it plain, so the
    // cell's text has to be decoded before it is compared with the searched title.
    EXPECT_THAT(controller->htmlContent, HasSubstr("Salt &amp; Sugar Mira Vale"));
}

TEST_F(MercuryFind, UnusableBaseStartsNoSearch) {
    // Two kinds of refusal are tried: a well-formed address whose scheme is not HTTP, and below it
    // a text that is no address. In both cases find() returns false and the owner gets no
    // callback, so a caller must not wait for one.
    platform::UserDefaults::standard().set("MercuryURLBase", "ftp://www.qianqian.localhost");
    EXPECT_FALSE(controller->find(TRVSong::songWithTitle("一万次日落", "陈默", std::nullopt)));
    platform::UserDefaults::standard().set("MercuryURLBase", "no address");
    EXPECT_FALSE(controller->find(TRVSong::songWithTitle("一万次日落", "陈默", std::nullopt)));
    EXPECT_THAT(owner->calls, IsEmpty());

    // Any answer to the refused searches would come before the answer to a search that starts.
    platform::UserDefaults::standard().set("MercuryURLBase", base());
    ASSERT_TRUE(controller->find(TRVSong::songWithTitle("无人知晓的歌", "佚名", std::nullopt)));
    ASSERT_TRUE(owner->waitForAnswers(1));
    EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending"));
    EXPECT_EQ(owner->answers[0].song->name(), "无人知晓的歌");
}

// A site of the test's own for the form as it is sent and for pages the sample site has not.
class MercuryOwnSite : public MercuryFind {
protected:
    void SetUp() override {
        MercuryFind::SetUp();
        // Has to follow the base fixture's SetUp, so that this value is the one in force and the
        // searches go to the test's own server.
        platform::UserDefaults::standard().set("MercuryURLBase", server.urlOnHost("www.qianqian.localhost", ""));
    }

    // Answers the search with the page and each download with lrcs[id]; "closed" fails the transfer.
    void serve(std::string page, std::map<std::string, std::string> lrcs) {
        // The handlers outlive serve(), so page and lrcs are captured by value. They run on the
        // server's threads, which is why forms is read and written under the mutex.
        server.server().Post("/asp/s_music.asp", [this, page](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            forms.push_back(request.params);
            response.set_content(page, "text/html; charset=gb2312");
        });
        server.server().Get("/asp/lrc.asp", [lrcs](const httplib::Request& request, httplib::Response& response) {
            const std::string id = request.get_param_value("id");
            if (id == "closed") {
                // The provider announces 1000 bytes and then returns false, which makes the server
                // break off the response: the client sees a transfer cut short, not an empty body.
                response.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            }
            const auto found = lrcs.find(id);
            // An id that lrcs does not hold is answered with an empty body.
            if (found != lrcs.end()) response.set_content(found->second, "text/plain");
        });
        // The routes are registered before the start, because adding them while the server's
        // threads look them up would be a race.
        server.start();
        platform::UserDefaults::standard().set("MercuryURLBase", server.urlOnHost("www.qianqian.localhost", ""));
    }

    static sample_site::ResultRow row(const std::string& title, const std::string& artist, const std::string& id) {
        return {title, artist, "album", "9", "user", id};
    }

    platform::testing::LoopbackServer server;
    std::mutex mutex;
    std::vector<httplib::Params> forms;
};

// Nine time tags are enough for the parser to accept the text; the single tag of the "unparsable"
// case below is not. It holds none of the site's names, so the watermarking leaves it unchanged
// and the answer can be compared with it directly.
const std::string kGoodLrc = "[ti:x]\n[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n[00:05.00]five\n"
                             "[00:06.00]six\n[00:07.00]seven\n[00:08.00]eight\n[00:09.00]nine\n";

TEST_F(MercuryOwnSite, FailingCandidatesAreDroppedAndTheSearchGoesOn) {
    // The last row breaks off inside its cells, where the page ends.
    const auto rows = sample_site::ResultPage::renderRows(
        {row("Song", "Singer", "closed"), row("Song", "Singer", "unparsable"), row("Song", "Singer", "good")});
    serve("<table>" + sample_site::ResultPage::inSiteEncoding(rows) + "<tr class=\"album_bg4\" ><td>1</td><td",
          {{"unparsable", "[00:01.00] too few tags"}, {"good", kGoodLrc}});

    const auto& answer = search("Song", "Singer");

    ASSERT_EQ(answer.candidates.size(), 1u);
    EXPECT_EQ(answer.candidates[0]->lyrics()->url()->absoluteString(), server.urlOnHost("www.qianqian.localhost", "/asp/lrc.asp?id=good"));
    EXPECT_EQ(answer.lyricsText, kGoodLrc);
    // The three whole rows take the numbers 0, 1 and 2, the two failures included; the broken-off
    // row takes none.
    EXPECT_EQ(controller->lyricsPopularity, 2);
}

// The link path runs to the next space; when that text is no URL's, nothing is requested and
// the row gives no candidate, though it used up its number.
TEST_F(MercuryOwnSite, RowsWhosePathIsNoURLAreDropped) {
    const char* links[] = {
        "<a href=\"/asp/lrc.asp?id=good\" target=_blank>",  // the closing quote is captured
        "<a href=/asp/lrc.asp?id=%zz target=_blank>",
        "<a href=/asp/lrc.asp?id=a|b target=_blank>",
        "<a href=/asp/lrc.asp?id={good} target=_blank>",
        "<a href=/asp/lrc.asp?id=<good> target=_blank>",
    };
    std::vector<sample_site::ResultRow> rows;
    for (const char* link : links) {
        // The id stays empty because the malformed anchor is supplied through downloadLink on the
        // next line.
        rows.push_back(row("Song", "Singer", ""));
        rows.back().downloadLink = link;
    }
    // The good row comes last, so it is found only if each of the bad ones before it is passed
    // over without ending the search.
    rows.push_back(row("Song", "Singer", "good"));
    serve("<table>" + sample_site::ResultPage::inSiteEncoding(sample_site::ResultPage::renderRows(rows)),
          {{"good", kGoodLrc}});

    const auto& answer = search("Song", "Singer");

    ASSERT_EQ(answer.candidates.size(), 1u);
    EXPECT_EQ(answer.candidates[0]->lyrics()->url()->absoluteString(), server.urlOnHost("www.qianqian.localhost", "/asp/lrc.asp?id=good"));
    EXPECT_EQ(answer.lyricsText, kGoodLrc);
    // Counted at the server: the five bad paths are turned down before any request goes out, and
    // only the sixth row's reaches it.
    EXPECT_EQ(server.requestCount("/asp/lrc.asp"), 1);
    // The five bad links use up 0 to 4 and the good row gets 5, which is just the number of links.
    EXPECT_EQ(controller->lyricsPopularity, static_cast<int32_t>(std::size(links)));
}

TEST_F(MercuryOwnSite, FormCarriesTitleAndArtistIntact) {
    // The table has no rows because only the form that was sent matters here; each search ends in
    // the not-found answer.
    serve("<table></table>", {});
    struct Case {
        std::string title, artist, key;
    };
    // The key is the title, a space and the artist. Unescaped, "&SearchKey=z" would split off a
    // field of its own and "%20" would arrive as a space. The third case is written in traditional
    // characters and has to reach the site in simplified ones.
    const Case cases[] = {
        {"a=b&c", "x y", "a=b&c x y"},
        {"R1=V2&SearchKey=z", "%20", "R1=V2&SearchKey=z %20"},
        {"風中的信箱", "葉知秋", "风中的信箱 叶知秋"},
    };
    for (const Case& c : cases) {
        owner->answers.clear();
        owner->calls.clear();
        ASSERT_TRUE(controller->find(TRVSong::songWithTitle(c.title, c.artist, std::nullopt)));
        ASSERT_TRUE(owner->waitForAnswers(1));
    }
    std::lock_guard lock(mutex);
    // Has to stop the test on a mismatch, since the loop uses the index of a form for cases as
    // well.
    ASSERT_EQ(forms.size(), std::size(cases));
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(cases[i].key);
        // Exactly SearchKey and R1: an ampersand that was not escaped would show up as a further
        // field.
        ASSERT_EQ(forms[i].size(), 2u);
        // The server has undone the percent-escapes, but the bytes are still in the site's Chinese
        // encoding and must be converted before they can equal the key.
        EXPECT_EQ(quillo::stringWithChineseEncoding(forms[i].find("SearchKey")->second), cases[i].key);
        EXPECT_EQ(forms[i].find("R1")->second, "V1");
    }
}

}  // namespace
