/*
 * Tests how a song's media address is looked up: urlForSong goes from the song page to its
 * download page to the address, and the owner gets the answer in a stripping call. The answer
 * comes later and carries a copy of the song, so the host's own object stays as it was. The
 * controller does one job at a time, so a lookup and a chart walk that load pages cut each other
 * off, and the one cut off is not answered.
 */
#include "VistaSiteTest.h"

#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

namespace {

using Kind = OwnerCall::Kind;
namespace chart = sample_site::chart;

class TFVistaSongAddress : public VistaSiteTest {
protected:
    // A song as the host hands it over: a title and the address of its page on the chart site.
    static std::shared_ptr<TRVSong> hostSong(const std::string& pagePath, const std::string& title) {
        auto song = TRVSong::songWithTitle(title, "someone", std::nullopt);
        song->setContainedUrl(platform::URL::parse(site().chartBase() + pagePath));
        // An address the song already has, different from what the site would give, so a test can
        // see whether the lookup wrote to the host's song.
        song->setUrl(platform::URL::parse("http://music.localhost/kept.mp3"));
        return song;
    }
    static std::shared_ptr<TRVSong> chartSong(std::string_view id, const std::string& title) {
        return hostSong("/yueku/m/" + std::string(id) + ".html", title);
    }
};

TEST_F(TFVistaSongAddress, AddressOnACopyOfTheSong) {
    auto vista = makeController();
    const auto song = chartSong("118001", "晚风");
    ASSERT_TRUE(vista->urlForSong(song));
    // Nothing has been run since the call, so this proves that urlForSong does not answer from
    // within itself.
    EXPECT_EQ(owner->count(Kind::stripping), 0u) << "the answer comes later";
    ASSERT_TRUE(runUntilCalls(Kind::stripping, 1));

    const auto answer = owner->calls(Kind::stripping).front();
    const std::string address = site().chartBase() + "/media/118001.mp3";
    ASSERT_TRUE(answer.url);
    EXPECT_EQ(answer.url->absoluteString(), address);
    ASSERT_TRUE(answer.song);
    // Another object with the same name: the found address is set on the copy and the original
    // keeps its own.
    EXPECT_NE(answer.song, song);
    EXPECT_EQ(answer.song->name(), "晚风");
    EXPECT_EQ(answer.song->url()->absoluteString(), address);
    EXPECT_EQ(song->url()->absoluteString(), "http://music.localhost/kept.mp3") << "the host's song is not changed";
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    // The song page for 118001 leads to the download page with the same number, and that is read
    // once.
    EXPECT_EQ(site().requestCount("/yueku/down/118001.html"), 1u);
}

TEST_F(TFVistaSongAddress, EveryFailureIsAnsweredWithNone) {
    // The cases break the chain at different steps: the song page cannot be had, it names no
    // usable download page, or the download page has no address. Each ends in one kind of answer,
    // a copy of the song and no address, so a host is not left waiting.
    const struct {
        const char* name;
        std::string pagePath;
    } cases[] = {
        {"song page without the download page", "/yueku/m/" + std::string(chart::kSongWithoutDownUrl) + ".html"},
        {"download page without the address", "/yueku/m/" + std::string(chart::kSongWithoutSongUrl) + ".html"},
        {"download page that is a local file", "/yueku/m/" + std::string(chart::kSongWithFileDownUrl) + ".html"},
        {"song page that is not there", "/yueku/m/999999.html"},
        {"song page whose transfer fails", std::string(sample_site::kFailedTransferPath) + "/song.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner = std::make_shared<RecordingOwner>();
        auto vista = makeController();
        const auto song = hostSong(c.pagePath, "a title");
        // The call still returns true, as it only tells that a lookup began; the failure is known
        // later.
        ASSERT_TRUE(vista->urlForSong(song));
        ASSERT_TRUE(runUntilCalls(Kind::stripping, 1));
        const auto answer = owner->calls(Kind::stripping).front();
        EXPECT_FALSE(answer.url);
        ASSERT_TRUE(answer.song);
        EXPECT_NE(answer.song, song);
        EXPECT_EQ(answer.song->name(), "a title");
    }
}

TEST_F(TFVistaSongAddress, SongWithoutPageAddressIsNotLookedUp) {
    auto vista = makeController();
    auto song = TRVSong::songWithTitle("晚风");
    // False means that no lookup was started, and then no answer follows either. This differs from
    // a lookup that fails, which returns true and answers without an address.
    EXPECT_FALSE(vista->urlForSong(song));
    EXPECT_FALSE(vista->urlForSong(nullptr));
    settle();
    EXPECT_TRUE(owner->calls().empty());
}

TEST_F(TFVistaSongAddress, OnlyTheSecondOfTwoLookupsIsAnswered) {
    auto vista = makeController();
    ASSERT_TRUE(vista->urlForSong(chartSong("118001", "晚风")));
    ASSERT_TRUE(vista->urlForSong(chartSong("118002", "晚风里的车站")));
    ASSERT_TRUE(runUntilCalls(Kind::stripping, 1));
    // A late answer to the first lookup would arrive in this time and make the count 2.
    settle();
    const auto answers = owner->calls(Kind::stripping);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].song->name(), "晚风里的车站");
    EXPECT_EQ(answers[0].url->absoluteString(), site().chartBase() + "/media/118002.mp3");
}

TEST_F(TFVistaSongAddress, LookupDuringAChartWalkStopsTheWalk) {
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    // Takes over while the first region's page is still on its way, so the owner hears of that
    // region and no other.
    ASSERT_TRUE(vista->urlForSong(chartSong("118001", "晚风")));
    ASSERT_TRUE(runUntilCalls(Kind::stripping, 1));
    settle();
    EXPECT_EQ(owner->categories(), std::vector<std::string>{"Mainland China"});
    // The stopped walk is not reported, not even with a null tree as after a failed request.
    EXPECT_EQ(owner->count(Kind::recommending), 0u);

    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
    EXPECT_EQ(owner->calls(Kind::recommending).front().root, vista->recommendRoot());
}

TEST_F(TFVistaSongAddress, RefreshBeforeTheChartsAreReadCancelsTheLookup) {
    auto vista = makeController();
    ASSERT_TRUE(vista->urlForSong(chartSong("118001", "晚风")));
    // With the charts unread, refresh has to load pages, and that displaces the lookup begun just
    // before.
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
    settle();
    EXPECT_EQ(owner->count(Kind::stripping), 0u);
}

TEST_F(TFVistaSongAddress, RefreshAfterTheChartsAreReadLeavesTheLookupAlone) {
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
    ASSERT_TRUE(vista->urlForSong(chartSong("118001", "晚风")));
    // The charts are already read, so refresh hands over the same tree without starting a new
    // chart walk, and the lookup under way goes on to its answer.
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::stripping, 1));
    EXPECT_TRUE(owner->calls(Kind::stripping).front().url);
}

TEST_F(TFVistaSongAddress, ChartSongFromTheTree) {
    auto vista = makeController();
    ASSERT_TRUE(vista->refresh());
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
    const auto song = childSong(*vista->recommendRoot()->childAtIndex(2), "Paper Lanterns");
    ASSERT_TRUE(song);
    ASSERT_TRUE(vista->urlForSong(song));
    ASSERT_TRUE(runUntilCalls(Kind::stripping, 1));
    const auto answer = owner->calls(Kind::stripping).front();
    ASSERT_TRUE(answer.url);
    EXPECT_EQ(answer.url->absoluteString(), site().chartBase() + "/media/148001.mp3");
    // Songs in the tree come from the controller itself, yet they too are copied, so the tree does
    // not collect addresses.
    EXPECT_FALSE(song->url()) << "the tree's song is not changed";
}

}  // namespace
