// A lyrics site that misbehaves on the wire, for the result page and for a candidate's download:
// every fault ends in the not-found answer (a candidate's fault drops that candidate), once, and
// the run loop goes on working afterwards.
#include "LFMercuryController.h"

#include "LoopbackServer.h"
#include "RecordingOwner.h"
#include "WireFaults.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/ResultPage.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::LoopbackServer;
using platform::testing::WireFaults;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kArtist = "Lin";
constexpr const char* kLyrics =
    "[ti:Evening Wind]\n[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n"
    "[00:05.00]five\n[00:06.00]six\n[00:07.00]seven\n[00:08.00]eight\n[00:09.00]nine\n";
constexpr size_t kKiB = 1024;

// Lyrics that parse, made `size` bytes long by a last line of letters.
std::string lyricsOfSize(size_t size) {
    const std::string head = std::string(kLyrics) + "[00:10.00]";
    return head + std::string(size - head.size(), 'a');
}

// One result row in the site's layout.
sample_site::ResultRow row(const std::string& title, const std::string& artist, const std::string& id) {
    return {title, artist, "Album", "12", "up: someone", id};
}

// The site's result page of the rows, as the site sends it.
std::string page(const std::vector<sample_site::ResultRow>& rows) {
    return sample_site::ResultPage::inSiteEncoding(sample_site::ResultPage::render("", rows));
}

// The lyrics site on loopback. The searched title names the wire fault of the result page (see
// WireFaults); a title "download-FAULT" gives a page with one good row whose download has it,
// where FAULT may also be "KiB-N": N KiB of lyrics. "rows-KiB-N" gives twenty such rows.
class FaultySite {
public:
    FaultySite() {
        auto& routes = server_.server();
        routes.Post("/asp/s_music.asp", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string title = searchedTitle(request.body);
            if (title.starts_with("download-")) {
                response.set_content(page({row(title, kArtist, title.substr(9))}), "text/html");
            } else if (title.starts_with("rows-KiB-")) {
                const std::vector<sample_site::ResultRow> rows(20, row(title, kArtist, title.substr(5)));
                response.set_content(page(rows), "text/html");
            } else if (title == "rows-10000") {
                std::vector<sample_site::ResultRow> rows;
                for (int i = 0; i < 9999; ++i) rows.push_back(row("Another Song " + std::to_string(i), "Someone", "good"));
                rows.push_back(row(title, kArtist, "good"));
                // Not a text type, so that the server does not spend seconds compressing it.
                response.set_content(page(rows), "application/octet-stream");
            } else {
                answer(title, response);
            }
        });
        routes.Get("/asp/lrc.asp", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request.get_param_value("id"), response);
        });
        server_.start();
    }

    std::string base() const { return server_.urlOnHost("www.qianqian.localhost", ""); }
    int downloads() const { return server_.requestCount("/asp/lrc.asp"); }

private:
    // "SearchKey=TITLE%20ARTIST&R1=V1": the title as sent (ASCII titles are not escaped).
    static std::string searchedTitle(const std::string& body) {
        const size_t start = body.find('=') + 1;
        return body.substr(start, body.find("%20") - start);
    }

    void answer(const std::string& name, httplib::Response& response) {
        if (name == "good") return response.set_content(kLyrics, "text/plain");
        if (name.starts_with("KiB-")) return response.set_content(lyricsOfSize(std::stoul(name.substr(4)) * kKiB), "text/plain");
        if (!faults_.answer(name, response)) response.status = 404;
    }

    LoopbackServer server_;
    WireFaults faults_{server_.server()};
};

class MercuryWireFaults : public testing::Test {
protected:
    void SetUp() override {
        auto& defaults = platform::UserDefaults::standard();
        defaults.set("MercuryURLBase", site.base());
        defaults.remove("MercuryVendorNames");
        defaults.set("AppleLanguages", nlohmann::json::array({"en"}));
    }
    void TearDown() override { platform::UserDefaults::standard().reset(); }

    // Finds the song and waits for the first answer, longer than a silent site's 10 s.
    void find(const std::string& title) {
        ASSERT_TRUE(controller->find(TRVSong::songWithTitle(title, kArtist, std::nullopt)));
        ASSERT_TRUE(owner->waitForAnswers(1, 40s)) << "no answer for " << title;
    }

    FaultySite site;
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<LFMercuryController> controller = std::make_shared<LFMercuryController>(owner, nullptr);
};

// A fault by name, and whether it hits the candidate's download rather than the result page.
class MercuryWireFault : public MercuryWireFaults, public testing::WithParamInterface<std::tuple<std::string, bool>> {};

TEST_P(MercuryWireFault, EndsInTheNotFoundAnswerOnce) {
    const auto& [fault, inDownload] = GetParam();
    find(inDownload ? "download-" + fault : fault);

    EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending"));
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].lyricsText, std::nullopt);
    EXPECT_THAT(owner->answers[0].candidates, IsEmpty());
    EXPECT_EQ(site.downloads(), inDownload ? 1 : 0);
    EXPECT_TRUE(platform::testing::runLoopStillAnswers());
}

INSTANTIATE_TEST_SUITE_P(Faults, MercuryWireFault, testing::Combine(testing::ValuesIn(WireFaults::names()), testing::Bool()),
                         [](const auto& info) {
                             return (std::get<1>(info.param) ? "Download_" : "ResultPage_") + std::get<0>(info.param);
                         });

// The control: the same site answers a good row with its lyrics, so the faults above are the
// faults and nothing else.
TEST_F(MercuryWireFaults, AGoodDownloadIsFound) {
    find("download-good");
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].lyricsText, kLyrics);
    EXPECT_EQ(owner->answers[0].candidates.size(), 1u);
}

TEST_F(MercuryWireFaults, ADownloadBeyondItsBoundIsDropped) {
    const struct {
        const char* title;
        bool found;
    } cases[] = {
        {"download-KiB-1024", true},
        {"download-KiB-1025", false},
    };
    for (const auto& c : cases) {
        owner = std::make_shared<RecordingOwner>();
        controller = std::make_shared<LFMercuryController>(owner, nullptr);
        find(c.title);
        ASSERT_EQ(owner->answers.size(), 1u) << c.title;
        EXPECT_EQ(owner->answers[0].lyricsText.has_value(), c.found) << c.title;
        EXPECT_EQ(owner->answers[0].candidates.size(), c.found ? 1u : 0u) << c.title;
    }
    EXPECT_EQ(site.downloads(), 2);
}

// Twenty rows of 900 KiB: the tenth download takes the page past its 8 MiB, and the rest are
// skipped; the owner hears of the ten found.
TEST_F(MercuryWireFaults, RowsPastTheSearchsBytesAreSkipped) {
    find("rows-KiB-900");
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].lyricsText, lyricsOfSize(900 * kKiB));
    EXPECT_EQ(owner->answers[0].candidates.size(), 10u);
    EXPECT_EQ(site.downloads(), 10);
    EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending"));
}

TEST_F(MercuryWireFaults, TenThousandRowsAreAllReadAndTheLastOneFound) {
    find("rows-10000");
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].lyricsText, kLyrics);
    ASSERT_EQ(owner->answers[0].candidates.size(), 1u);
    EXPECT_EQ(owner->answers[0].candidates[0]->name(), "rows-10000");
    EXPECT_EQ(site.downloads(), 1);
    EXPECT_TRUE(platform::testing::runLoopStillAnswers());
}

}  // namespace
