// The addresses a song page and its download page name are taken as they stand: a text that is
// no URL's gives no address, and nothing is requested for it.
#include "RecordingOwner.h"
#include "TFVistaController.h"

#include "LoopbackServer.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::LoopbackServer;

// One song page and download page pair with the outcome expected of it. A bad download address
// stops the read before any request (both flags false); a bad playable address is found only after
// the download page was read (true, then false).
struct AddressCase {
    const char* name;
    std::string downloadPath;  // after the base, on the song page
    std::string playablePath;  // after the base, on the download page
    bool downloadRead;
    bool answered;
};

// A case's position is its number in the site's routes, so the digit in downloadPath must equal
// the index: the sixth entry is index 5 and names 5.html. A case inserted in the middle means
// renumbering those after it.
const AddressCase cases[] = {
    {"escaped addresses", "/yueku/down/0.html?t=%E6%99%9A", "/media/%E6%99%9A.mp3", true, true},
    {"download address with a space", "/yueku/down/1.html x", "/media/1.mp3", false, false},
    {"download address outside ASCII", "/yueku/down/2.html?t=晚风", "/media/2.mp3", false, false},
    {"download address with a broken escape", "/yueku/down/3.html?t=%E", "/media/3.mp3", false, false},
    {"download address with a brace", "/yueku/down/4.html?t={id}", "/media/4.mp3", false, false},
    {"playable address with a bar", "/yueku/down/5.html", "/media/a|b.mp3", true, false},
    {"playable address outside ASCII", "/yueku/down/6.html", "/media/晚风.mp3", true, false},
    {"playable address with angle brackets", "/yueku/down/7.html", "/media/<7>.mp3", true, false},
    {"playable address with a backquote", "/yueku/down/8.html", "/media/`8`.mp3", true, false},
};

// Song page /yueku/m/N.html names the download page of case N, which names its playable address.
class AddressSite {
public:
    AddressSite() {
        auto& routes = server_.server();
        routes.Get(R"(/yueku/m/(\d+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
            const AddressCase& c = cases[std::stoul(request.matches[1])];
            // The address is written into the page exactly as the case spells it, without
            // escaping, so the controller meets the raw text. base() is asked for when a request
            // comes, after the server has started.
            response.set_content("<script>var down_url = \"" + base() + c.downloadPath + "\";</script>", "text/html; charset=utf-8");
        });
        // The pattern covers the path alone; case 0 also carries a query, which is not part of the
        // path matched or counted.
        routes.Get(R"(/yueku/down/(\d+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
            const AddressCase& c = cases[std::stoul(request.matches[1])];
            response.set_content("<script>var ask_music_song_url=\"" + base() + c.playablePath + "\";</script>",
                                 "text/html; charset=utf-8");
        });
        server_.start();
    }

    std::string base() const { return server_.urlOnHost("music.localhost", ""); }
    int requests(const std::string& path) const { return server_.requestCount(path); }

private:
    LoopbackServer server_;
};

TEST(TFVistaAddressText, NoURLForATextThatIsNone) {
    AddressSite site;
    // Set before the controllers are made, because each reads the setting in its constructor.
    platform::UserDefaults::standard().set("VistaWebBase", site.base());
    for (size_t index = 0; index < std::size(cases); ++index) {
        const AddressCase& c = cases[index];
        SCOPED_TRACE(c.name);
        // A new owner for each case starts with no recorded calls, so the first stripping call
        // below belongs to this case.
        const auto owner = std::make_shared<RecordingOwner>();
        auto vista = std::make_shared<TFVistaController>(owner, nullptr);
        auto song = TRVSong::songWithTitle("Evening Wind", "Lin", std::nullopt);
        song->setContainedUrl(platform::URL::parse(site.base() + "/yueku/m/" + std::to_string(index) + ".html"));
        // True says only that the song page's request started, which holds for the bad addresses
        // too; the outcome comes later through the owner.
        ASSERT_TRUE(vista->urlForSong(song));
        // The reply is delivered by this thread's run loop, so the test has to run it. The
        // deadline leaves room for two requests, each with a ten-second timeout.
        ASSERT_TRUE(platform::RunLoop::current()->runUntil([&] { return owner->count(OwnerCall::Kind::stripping) > 0; },
                                                           std::chrono::steady_clock::now() + 40s));
        const auto answer = owner->calls(OwnerCall::Kind::stripping).front();
        EXPECT_EQ(answer.url ? answer.url->absoluteString() : "none", c.answered ? site.base() + c.playablePath : "none");
        // All cases share one server, but each has its own download path, so the counts do not
        // mix.
        EXPECT_EQ(site.requests("/yueku/down/" + std::to_string(index) + ".html"), c.downloadRead ? 1 : 0);
    }
    platform::UserDefaults::standard().reset();
}

}  // namespace
