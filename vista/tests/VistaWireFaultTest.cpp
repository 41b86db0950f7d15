// A chart site that misbehaves on the wire: for the first region's chart page, for a song page
// and for the download page named there. Every fault ends in the failure answer, once (a nil
// root, or a nil address), and the run loop goes on working afterwards.
#include "RecordingOwner.h"
#include "TFVistaController.h"

#include "LoopbackServer.h"
#include "WireFaults.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using platform::testing::LoopbackServer;
using platform::testing::WireFaults;
using testing::Each;
using testing::ElementsAre;

constexpr const char* kMedia = "/media/1.mp3";

// A chart page with one song in its new-song list.
std::string chartPage(const std::string& title) {
    return "<html><body><form id=\"song_new_list_form\"><ul><li>"
           "<a href=\"/yueku/m/good.html\">play</a><a href=\"/yueku/m/good.html\" title=\"" + title + "\">" + title +
           "</a><a href=\"/yueku/s/9.html\" title=\"Lin\">Lin</a></li></ul></form>"
           "<form id=\"song_hot_list_form\"></form><form id=\"song_all_hot_list_day_form\"></form></body></html>";
}

// The chart site on loopback. The first region's chart page has the fault set for it; a song
// page /yueku/m/NAME.html and a download page /yueku/down/NAME.html have the fault NAME (see
// WireFaults), except that "good" and, for song pages, "down-NAME" (a good page whose download
// page has the fault NAME) are well-formed.
class FaultyChartSite {
public:
    FaultyChartSite() {
        auto& routes = server_.server();
        routes.Get("/yueku/area.php", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string area = request.get_param_value("area");
            if (area == "1") return answer(chartFault(), chartPage("Region One Song"), response);
            response.set_content(chartPage("Song of area " + area), "text/html");
        });
        routes.Get(R"(/yueku/m/(.+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
            std::string name = request.matches[1];
            const std::string download = name.starts_with("down-") ? name.substr(5) : "good";
            if (name.starts_with("down-")) name = "good";
            answer(name, "<script>var down_url = \"" + base() + "/yueku/down/" + download + ".html\";</script>", response);
        });
        routes.Get(R"(/yueku/down/(.+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request.matches[1], "<script>var ask_music_song_url=\"" + base() + kMedia + "\";</script>", response);
        });
        server_.start();
    }

    std::string base() const { return server_.urlOnHost("music.localhost", ""); }
    int chartRequests() const { return server_.requestCount("/yueku/area.php"); }

    void setChartFault(std::string fault) {
        std::lock_guard lock(mutex_);
        chartFault_ = std::move(fault);
    }

private:
    std::string chartFault() {
        std::lock_guard lock(mutex_);
        return chartFault_;
    }

    void answer(const std::string& name, const std::string& goodPage, httplib::Response& response) {
        if (name == "good") return response.set_content(goodPage, "text/html");
        if (!faults_.answer(name, response)) response.status = 404;
    }

    LoopbackServer server_;
    WireFaults faults_{server_.server()};
    std::mutex mutex_;
    std::string chartFault_ = "good";
};

class VistaWireFaults : public testing::Test {
protected:
    void SetUp() override {
        auto& defaults = platform::UserDefaults::standard();
        defaults.set("VistaWebBase", site.base());
        defaults.set("VistaImageBase", site.base());
        defaults.set("AppleLanguages", nlohmann::json::array({"en"}));
        controller = std::make_shared<TFVistaController>(owner, nullptr);
    }

    // Lets go of the controller and waits until nothing holds it: no artwork walk outlives the test.
    void TearDown() override {
        std::weak_ptr<TFVistaController> held = controller;
        controller.reset();
        EXPECT_TRUE(runUntil([&held] { return held.expired(); }, 60s)) << "the controller is still held";
        platform::UserDefaults::standard().reset();
    }

    static bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = 40s) {
        return platform::RunLoop::current()->runUntil(done, std::chrono::steady_clock::now() + limit);
    }

    bool runUntilCalls(OwnerCall::Kind kind, size_t count) {
        return runUntil([&] { return owner->count(kind) >= count; });
    }

    // Looks up the address of a song whose page is /yueku/m/NAME.html; the owner's one answer.
    std::optional<platform::URL> lookUp(const std::string& name) {
        auto song = TRVSong::songWithTitle("Evening Wind", "Lin", std::nullopt);
        song->setContainedUrl(platform::URL::parse(site.base() + "/yueku/m/" + name + ".html"));
        EXPECT_TRUE(controller->urlForSong(song));
        EXPECT_TRUE(runUntilCalls(OwnerCall::Kind::stripping, 1)) << "no answer for " << name;
        const auto answers = owner->calls(OwnerCall::Kind::stripping);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? std::nullopt : answers.front().url;
    }

    FaultyChartSite site;
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<TFVistaController> controller;
};

class VistaChartFault : public VistaWireFaults, public testing::WithParamInterface<std::string> {};

TEST_P(VistaChartFault, EndsTheWalkWithANilRoot) {
    const std::string& fault = GetParam();
    site.setChartFault(fault);
    ASSERT_TRUE(controller->refresh());
    ASSERT_TRUE(runUntilCalls(OwnerCall::Kind::recommending, 1)) << "no answer for " << fault;

    const auto answers = owner->calls(OwnerCall::Kind::recommending);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].root, nullptr);
    // A page that does not decode starts the walk again a few times before it gives up; a
    // failed transfer ends it at once.
    const bool decodingFault = fault == "undecodable" || fault == "garbage";
    EXPECT_EQ(site.chartRequests(), decodingFault ? 4 : 1);
    EXPECT_THAT(owner->categories(), Each(std::string("Mainland China")));
    EXPECT_TRUE(platform::testing::runLoopStillAnswers());
}

INSTANTIATE_TEST_SUITE_P(Faults, VistaChartFault, testing::ValuesIn(WireFaults::names()),
                         [](const auto& info) { return info.param; });

// A fault by name, and whether it hits the download page rather than the song page.
class VistaAddressFault : public VistaWireFaults, public testing::WithParamInterface<std::tuple<std::string, bool>> {};

TEST_P(VistaAddressFault, AnswersANilAddress) {
    const auto& [fault, inDownload] = GetParam();
    EXPECT_EQ(lookUp(inDownload ? "down-" + fault : fault), std::nullopt);
    EXPECT_TRUE(platform::testing::runLoopStillAnswers());
}

// Without "silent", which only costs time: the chart walk above shows that the retriever's timeout
// ends a silent page, and host_PlugInDeadlinesTest that a deadline ends the download page's read.
std::vector<std::string> answeringFaults() {
    std::vector<std::string> names = WireFaults::names();
    std::erase(names, "silent");
    return names;
}

INSTANTIATE_TEST_SUITE_P(Faults, VistaAddressFault, testing::Combine(testing::ValuesIn(answeringFaults()), testing::Bool()),
                         [](const auto& info) {
                             return (std::get<1>(info.param) ? "DownloadPage_" : "SongPage_") + std::get<0>(info.param);
                         });

// The controls: the same site gives a whole tree and an address when nothing goes wrong, so the
// faults above are the faults and nothing else.
TEST_F(VistaWireFaults, AGoodWalkHandsOverTheTree) {
    ASSERT_TRUE(controller->refresh());
    ASSERT_TRUE(runUntilCalls(OwnerCall::Kind::recommending, 2));  // the charts, then the artwork walk
    const auto answers = owner->calls(OwnerCall::Kind::recommending);
    ASSERT_NE(answers[0].root, nullptr);
    EXPECT_EQ(answers[0].root->childAtIndex(0)->numberOfchildren(), 1u);
}

TEST_F(VistaWireFaults, AGoodLookUpFindsTheAddress) {
    const auto address = lookUp("good");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->absoluteString(), site.base() + kMedia);
}

}  // namespace
