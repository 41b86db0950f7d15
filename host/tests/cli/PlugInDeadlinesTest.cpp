// Each command's --timeout holds however long the sites take: the built program against a site
// whose lyrics downloads, download pages, artist pages and photos never answer (WireFaults'
// "silent"), while the pages before them answer at once. Without a deadline reaching the
// plug-ins' blocking loads, find and url would answer after their own 10 s instead, and the
// artwork walk would go on loading after the command gave up.
#include "LoopbackServer.h"
#include "QuilloProgram.h"
#include "WireFaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::testing::LoopbackServer;
using platform::testing::WireFaults;

constexpr const char* kPhoto = "/photos/lin.png";

std::string resultPage() {
    return "<html><body><table>\n<tr class=\"album_bg4\" >\n<td>1</td><td>1</td><td><img src=\"/i.gif\"></td>\n"
           "<td class=\"song\"><a href=\"/asp/view.asp?n=1\">Evening Wind</a></td><td>Album</td>\n"
           "<td><span class=\"singer\">Lin</span></td><td>12</td><td>up: someone</td>\n"
           "<td><a href=/asp/lrc.asp?id=1 target=_blank>download</a></td>\n</tr>\n</table></body></html>";
}

std::string chartPage() {
    return "<html><body><form id=\"song_new_list_form\"><ul><li>"
           "<a href=\"/yueku/m/1.html\">play</a><a href=\"/yueku/m/1.html\" title=\"Evening Wind\">Evening Wind"
           "</a><a href=\"/yueku/s/9.html\" title=\"Lin\">Lin</a></li></ul></form>"
           "<form id=\"song_hot_list_form\"></form><form id=\"song_all_hot_list_day_form\"></form></body></html>";
}

// Both sites on one loopback server; every page after the first of each road is silent.
class SlowSites {
public:
    SlowSites() {
        auto& routes = server_.server();
        routes.Post("/asp/s_music.asp", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(resultPage(), "text/html");
        });
        routes.Get("/yueku/area.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(chartPage(), "text/html");
        });
        routes.Get("/yueku/m/1.html", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content("<script>var down_url = \"" + base() + "/yueku/down/1.html\";</script>", "text/html");
        });
        routes.Get("/yueku/s/9.html", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>Lin</p><a href=\"" + base() + "/photos\"><img src=\"" + base() + kPhoto + "\"></a>",
                                 "text/html");
        });
        for (const char* silent : {"/asp/lrc.asp", "/yueku/down/1.html", kPhoto}) {
            routes.Get(silent, [this](const httplib::Request&, httplib::Response& response) {
                faults_.answer("silent", response);
            });
        }
        server_.start();
    }

    std::string base() const { return server_.url(""); }
    int requests(const std::string& path) const { return server_.requestCount(path); }

private:
    LoopbackServer server_;
    WireFaults faults_{server_.server()};
};

TEST(PlugInDeadlines, EveryCommandEndsAtItsTimeoutWithAMessage) {
    SlowSites sites;
    const std::vector<std::string> settings = {"--set", "MercuryURLBase=" + sites.base(), "--set",
                                               "VistaWebBase=" + sites.base(), "--set", "VistaImageBase=" + sites.base(),
                                               "--lang", "en"};
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"find", "--source", "mercury", "--timeout", "2", "Evening Wind", "Lin"}, 1, "no answer from the lyrics site within 2 s"},
        {{"url", "--timeout", "2", sites.base() + "/yueku/m/1.html"}, 1, "no answer from the chart site within 2 s"},
        {{"charts", "--timeout", "3"}, 1, "the artworks took longer than 3 s"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = settings;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const QuilloProgram run = QuilloProgram::run(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("still busy"), std::string::npos) << run.err;
    }
    // The walk's first photo waited until the deadline; the songs after it sent nothing.
    EXPECT_EQ(sites.requests("/yueku/s/9.html"), 1);
    EXPECT_EQ(sites.requests(kPhoto), 1);
}

TEST(PlugInDeadlines, ChartsWithoutArtworksLoadNoArtistPageNorPhoto) {
    SlowSites sites;
    const QuilloProgram run = QuilloProgram::run({"--set", "VistaWebBase=" + sites.base(), "--set",
                                                  "VistaImageBase=" + sites.base(), "charts", "--no-artwork"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Evening Wind - Lin"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("still busy"), std::string::npos) << run.err;
    EXPECT_EQ(sites.requests("/yueku/area.php"), 4);
    EXPECT_EQ(sites.requests("/yueku/s/9.html"), 0);
    EXPECT_EQ(sites.requests(kPhoto), 0);
}

}  // namespace
