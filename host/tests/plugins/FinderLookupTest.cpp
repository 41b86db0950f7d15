// A lyrics search through the Mercury bundle, cancelled before, during and after its requests,
// against a server on loopback that holds open every request it has no answer for.
#include "plugins/FinderLookup.h"

#include "HoldingServer.h"
#include "platform/net/LoadAbort.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/ResultPage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;
using quillo::FinderLookup;
using quillo::LookupStatus;
using platform::testing::HoldingServer;

const std::string kSearch = "/asp/s_music.asp";
const std::string kDownload = "/asp/lrc.asp";

std::string resultPage() {
    const sample_site::ResultRow row{"Evening", "Test", "Album", "1", "someone", "7"};
    return sample_site::ResultPage::inSiteEncoding(sample_site::ResultPage::render("Evening Test", {row}));
}

std::string lrc() {
    return "[ti:Evening]\n[ar:Test]\n[al:Album]\n[by:x]\n[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n"
           "[00:04.00]four\n[00:05.00]five\n";
}

// One search and everything it told; a tale after the cancel fails the test.
class Search {
public:
    explicit Search(FinderLookup& lookup) : lookup_(lookup) {}

    bool start() {
        FinderLookup::Listener listener{[this](const std::string&) { heard("a progress line"); },
                                        [this](FinderLookup::Answer answer) {
                                            heard("the answer");
                                            answer_ = std::move(answer);
                                        }};
        return lookup_.start(TRVSong::songWithTitle("Evening", "Test", std::nullopt), 30s, std::move(listener));
    }
    void cancel() {
        cancelled_ = true;
        lookup_.cancel();
    }
    const std::optional<FinderLookup::Answer>& answer() const { return answer_; }

private:
    void heard(const char* what) { EXPECT_FALSE(cancelled_) << what << " came after the cancel"; }

    FinderLookup& lookup_;
    bool cancelled_ = false;
    std::optional<FinderLookup::Answer> answer_;
};

bool runUntil(const std::function<bool()>& done) {
    return platform::RunLoop::current()->runUntil(done, std::chrono::steady_clock::now() + 20s);
}

class FinderLookupTest : public ::testing::Test {
protected:
    static void siteAt(const std::string& base) {
        platform::UserDefaults::standard().set("MercuryURLBase", base);
        platform::UserDefaults::standard().remove("MercuryVendorNames");
    }
    void TearDown() override { platform::UserDefaults::standard().remove("MercuryURLBase"); }

    std::unique_ptr<FinderLookup> opened() {
        std::string error;
        auto lookup = FinderLookup::open("Mercury", error);
        EXPECT_TRUE(lookup) << error;
        return lookup;
    }
};

TEST_F(FinderLookupTest, ACancelledSearchTellsNothingMoreAndLeavesNoRequestOpen) {
    const struct {
        const char* when;
        bool answersTheSearch;  // else the search request is held
        size_t heldAtCancel;    // requests the server holds when the search is cancelled
    } cases[] = {
        {"before its request", false, 0},
        {"during the search request", false, 1},
        {"during a candidate download", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        HoldingServer server(c.answersTheSearch ? std::map<std::string, std::string>{{kSearch, resultPage()}}
                                                : std::map<std::string, std::string>{});
        siteAt(server.base());
        auto lookup = opened();
        ASSERT_TRUE(lookup);
        Search search(*lookup);
        ASSERT_TRUE(search.start());
        const auto due = [&] { return server.held() >= c.heldAtCancel; };
        // A download holds the thread: the cancel then comes from a check the loader looks at
        // while it waits, as a key or a signal does in `quillo follow`.
        const platform::LoadAbort cancelWhenDue([&] {
            if (due() && lookup->busy()) search.cancel();
            return false;
        });
        ASSERT_TRUE(runUntil([&] { return due(); }));
        if (lookup->busy()) search.cancel();
        EXPECT_FALSE(lookup->busy());
        EXPECT_TRUE(server.waitAllClosed()) << server.open() << " requests left open";
        platform::RunLoop::current()->runFor(200ms);  // whatever was on its way
        EXPECT_FALSE(search.answer().has_value());
    }
}

TEST_F(FinderLookupTest, ACancelAfterTheAnswerChangesNothingAndTheNextSearchAnswers) {
    HoldingServer server({{kSearch, resultPage()}, {kDownload, lrc()}});
    siteAt(server.base());
    auto lookup = opened();
    ASSERT_TRUE(lookup);
    for (int time = 0; time < 2; ++time) {
        Search search(*lookup);
        ASSERT_TRUE(search.start());
        ASSERT_TRUE(runUntil([&] { return search.answer().has_value(); }));
        EXPECT_EQ(search.answer()->status, LookupStatus::answered);
        ASSERT_TRUE(search.answer()->lyricsText.has_value());
        EXPECT_EQ(search.answer()->candidates.size(), 1u);
        search.cancel();
        platform::RunLoop::current()->runFor(100ms);
    }
    EXPECT_EQ(server.held(), 0u);
}

TEST_F(FinderLookupTest, ASearchWithoutAnAnswerInTimeIsATimeOut) {
    HoldingServer server;
    siteAt(server.base());
    auto lookup = opened();
    ASSERT_TRUE(lookup);
    std::optional<FinderLookup::Answer> answer;
    ASSERT_TRUE(lookup->start(TRVSong::songWithTitle("Evening", "Test", std::nullopt), 300ms,
                              {nullptr, [&](FinderLookup::Answer a) { answer = std::move(a); }}));
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, LookupStatus::timedOut);
    EXPECT_TRUE(server.waitAllClosed());
}

}  // namespace

// The answer is where the next finder of the lyrics sources starts: the search answered must not
// still end every blocking load of the thread, such as the next finder's downloads.
TEST_F(FinderLookupTest, NoAbortOfTheSearchHoldsOnceItIsAnswered) {
    HoldingServer server({{kSearch, resultPage()}, {kDownload, lrc()}});
    siteAt(server.base());
    auto lookup = opened();
    ASSERT_TRUE(lookup);
    std::optional<bool> abortHolds;
    FinderLookup::Listener listener{nullptr, [&](FinderLookup::Answer) { abortHolds = platform::LoadAbort::holds(); }};
    ASSERT_TRUE(lookup->start(TRVSong::songWithTitle("Evening", "Test", std::nullopt), 30s, std::move(listener)));
    ASSERT_TRUE(runUntil([&] { return abortHolds.has_value(); }));
    EXPECT_FALSE(*abortHolds);
}
