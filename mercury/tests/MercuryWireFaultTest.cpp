// A lyrics site that misbehaves on the wire, for the result page and for a candidate's download:
// every fault ends in the not-found answer (a candidate's fault drops that candidate), once, and
// the run loop goes on working afterwards.
#include "LFMercuryController.h"

#include "LoopbackServer.h"
#include "RecordingOwner.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLimits.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <random>

namespace {

using namespace std::chrono_literals;
using platform::testing::LoopbackServer;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kArtist = "Lin";
constexpr const char* kLyrics =
    "[ti:Evening Wind]\n[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n"
    "[00:05.00]five\n[00:06.00]six\n[00:07.00]seven\n[00:08.00]eight\n[00:09.00]nine\n";

// One result row in the site's layout; titles and artists here are ASCII, which GB18030 keeps.
std::string row(const std::string& title, const std::string& artist, const std::string& id) {
    return "<tr class=\"album_bg4\" >\n<td>1</td><td>1</td><td><img src=\"/images/lrc.gif\"></td>\n"
           "<td class=\"song\"><a href=\"/asp/view.asp?n=1\">" + title + "</a></td><td>Album</td>\n"
           "<td><span class=\"singer\">" + artist + "</span></td><td>12</td><td>up: someone</td>\n"
           "<td><a href=/asp/lrc.asp?id=" + id + " target=_blank>download</a></td>\n</tr>\n";
}

std::string page(const std::string& rows) {
    return "<html><body><table>\n<tr class=\"album_bg2\"><td>head</td></tr>\n" + rows + "</table></body></html>";
}

// The same bytes every run, with high bytes that are no GB18030.
std::string garbage(size_t size) {
    std::mt19937 random(20080103);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// The lyrics site on loopback. The searched title names what the result page does; a title
// "download-FAULT" gives a page with one good row whose download does FAULT instead.
class FaultySite {
public:
    FaultySite() {
        auto& routes = server_.server();
        routes.Post("/asp/s_music.asp", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string title = searchedTitle(request.body);
            if (title.starts_with("download-")) {
                response.set_content(page(row(title, kArtist, title.substr(9))), "text/html");
            } else if (title == "rows-10000") {
                std::string rows;
                for (int i = 0; i < 9999; ++i) rows += row("Another Song " + std::to_string(i), "Someone", "good");
                // Not a text type, so that the server does not spend seconds compressing it.
                response.set_content(page(rows + row(title, kArtist, "good")), "application/octet-stream");
            } else {
                answer(title, response);
            }
        });
        routes.Get("/asp/lrc.asp", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request.get_param_value("id"), response);
        });
        routes.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
        server_.start();
    }

    ~FaultySite() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
    }

    std::string base() const { return server_.urlOnHost("www.qianqian.localhost", ""); }
    int downloads() const { return server_.requestCount("/asp/lrc.asp"); }

private:
    // "SearchKey=TITLE%20ARTIST&R1=V1": the title as sent (ASCII titles are not escaped).
    static std::string searchedTitle(const std::string& body) {
        const size_t start = body.find('=') + 1;
        return body.substr(start, body.find("%20") - start);
    }

    void answer(const std::string& fault, httplib::Response& response) {
        if (fault == "good") return response.set_content(kLyrics, "text/plain");
        if (fault == "silent") {
            std::unique_lock lock(mutex_);
            release_.wait_for(lock, 60s, [this] { return released_; });
            return response.set_content("too late", "text/plain");
        }
        if (fault == "cutSized") {
            return response.set_content_provider(4000, "text/html", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("<html><body>", 12);
                return false;  // closes the connection short of the length it announced
            });
        }
        if (fault == "cutChunked") {
            return response.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
                sink.write("<html><body>", 12);
                return false;  // closes the connection without the last chunk
            });
        }
        if (fault == "overCap") return streamed(response, platform::URLMaximumBodySize + 1, true);
        if (fault == "fiftyMiB") return streamed(response, 50u << 20, false);
        if (fault == "loop") return response.set_redirect("/loop");
        if (fault == "toFile") return response.set_redirect("file:///etc/passwd");
        if (fault == "toFtp") return response.set_redirect("ftp://127.0.0.1/asp/lrc.asp");
        if (fault == "undecodable") return response.set_content("[00:01.00]\x81\x20\xff\xfe bad", "text/plain");
        if (fault == "garbage") return response.set_content(garbage(64 << 10), "application/octet-stream");
        response.status = 404;
    }

    // A body of `size` bytes of text, announced by its length or sent in chunks without one
    // (compressed on the wire then, since the client accepts it: the cap counts what it inflates to).
    static void streamed(httplib::Response& response, size_t size, bool announced) {
        const auto provide = [size](size_t offset, httplib::DataSink& sink) {
            static const std::string block(1 << 20, 'a');
            if (offset >= size) {
                sink.done();
                return true;
            }
            return sink.write(block.data(), std::min(block.size(), size - offset));
        };
        if (announced) {
            response.set_content_provider(size, "text/html",
                                          [provide](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
        } else {
            response.set_chunked_content_provider("text/html", provide);
        }
    }

    LoopbackServer server_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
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

    // A task posted now still runs on the run loop.
    static bool runLoopAnswers() {
        const auto loop = platform::RunLoop::current();
        bool ran = false;
        loop->post([&ran] { ran = true; });
        return loop->runUntil([&ran] { return ran; }, std::chrono::steady_clock::now() + 5s);
    }

    FaultySite site;
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<LFMercuryController> controller = std::make_shared<LFMercuryController>(owner, nullptr);
};

struct WireFault {
    const char* name;    // what the searched title asks of the site
    bool inDownload;     // the fault hits the candidate's download, not the result page
};

class MercuryWireFault : public MercuryWireFaults, public testing::WithParamInterface<WireFault> {};

TEST_P(MercuryWireFault, EndsInTheNotFoundAnswerOnce) {
    const WireFault fault = GetParam();
    const std::string title = fault.inDownload ? std::string("download-") + fault.name : fault.name;
    find(title);

    EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending"));
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].lyricsText, std::nullopt);
    EXPECT_THAT(owner->answers[0].candidates, IsEmpty());
    EXPECT_EQ(site.downloads(), fault.inDownload ? 1 : 0);
    EXPECT_TRUE(runLoopAnswers());
}

const WireFault kFaults[] = {
    {"silent", false},   {"cutSized", false}, {"cutChunked", false}, {"overCap", false}, {"fiftyMiB", false},
    {"loop", false},     {"toFile", false},   {"toFtp", false},      {"undecodable", false}, {"garbage", false},
    {"silent", true},    {"cutSized", true},  {"cutChunked", true},  {"overCap", true},  {"fiftyMiB", true},
    {"loop", true},      {"toFile", true},    {"toFtp", true},       {"undecodable", true},  {"garbage", true},
};

INSTANTIATE_TEST_SUITE_P(Faults, MercuryWireFault, testing::ValuesIn(kFaults), [](const auto& info) {
    return std::string(info.param.inDownload ? "Download_" : "ResultPage_") + info.param.name;
});

// The control: the same site answers a good row with its lyrics, so the faults above are the
// faults and nothing else.
TEST_F(MercuryWireFaults, AGoodDownloadIsFound) {
    find("download-good");
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].lyricsText, kLyrics);
    EXPECT_EQ(owner->answers[0].candidates.size(), 1u);
}

TEST_F(MercuryWireFaults, TenThousandRowsAreAllReadAndTheLastOneFound) {
    find("rows-10000");
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].lyricsText, kLyrics);
    ASSERT_EQ(owner->answers[0].candidates.size(), 1u);
    EXPECT_EQ(owner->answers[0].candidates[0]->name(), "rows-10000");
    EXPECT_EQ(site.downloads(), 1);
    EXPECT_TRUE(runLoopAnswers());
}

}  // namespace
