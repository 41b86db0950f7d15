// A site that cannot be reached is told apart from one that found nothing: the plug-ins answer
// "nothing" alike, the host sees its own loads fail.
#include "LoopbackServer.h"
#include "QuilloProgram.h"
#include "SharedSiteTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

// Runs find, url and charts against closed ports and against a sample site that answers, and
// compares exit codes and messages. The line it draws is whether the first page could be loaded:
// if not, the command fails with 1 and names the site. Once a search has been answered, an empty
// result or a failed candidate download still ends with 0.
class UnreachableSite : public SharedSiteTest {};

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> errorHas;
    // Searched for in both output streams; empty means that nothing is forbidden.
    std::string errorLacks;
};

TEST_F(UnreachableSite, IsToldApartFromNothingFound) {
    const std::string closed = ":" + std::to_string(platform::testing::LoopbackServer::closedPort());
    const std::string lyrics = site().lyricsBase();
    const std::string closedLyrics = "http://www.qianqian.localhost" + closed;
    const std::string closedChart = "http://music.localhost" + closed;
    // These three go in as song titles, and the sample site picks its behaviour by them, so no
    // separate server set-up is needed for each failure.
    const std::string failed(sample_site::search::kFailedTransfer);
    const std::string downloadClosed(sample_site::search::kDownloadClosed);
    const std::string downloadMissing(sample_site::search::kDownloadMissing);
    // A candidate that answers 404 was still reached, so its case forbids the word "failed",
    // whereas the broken download must be reported with its address.
    const Case cases[] = {
        {"closed port", {"--set", "MercuryURLBase=" + closedLyrics, "find", "--source", "mercury", "晚风", "林远舟"}, 1,
         {"quillo find: the lyrics site could not be reached: ", "Couldn't connect"}, "No lyrics found"},
        {"closed port, JSON", {"--set", "MercuryURLBase=" + closedLyrics, "find", "--source", "mercury", "--json", "晚风", "林远舟"}, 1,
         {"quillo find: the lyrics site could not be reached: "}, ""},
        {"search transfer fails", {"--set", "MercuryURLBase=" + lyrics, "find", "--source", "mercury", failed, "x"}, 1,
         {"quillo find: the lyrics site could not be reached: "}, ""},
        {"nothing found", {"--set", "MercuryURLBase=" + lyrics, "find", "--source", "mercury", "无人知晓的歌", "佚名"}, 0, {}, "could not be reached"},
        {"candidate download fails", {"--set", "MercuryURLBase=" + lyrics, "find", "--source", "mercury", downloadClosed, "x"}, 0,
         {"downloading candidate 1: " + lyrics, "candidate download failed: " + lyrics}, "could not be reached"},
        {"candidate answers 404", {"--set", "MercuryURLBase=" + lyrics, "find", "--source", "mercury", downloadMissing, "x"}, 0,
         {"downloading candidate 1: "}, "failed"},
        {"url, closed port", {"url", closedChart + "/yueku/m/118001.html"}, 1,
         {"quillo url: the chart site could not be reached: "}, "no playable address"},
        {"charts, closed port", {"--set", "VistaWebBase=" + closedChart, "charts", "--no-artwork"}, 1,
         {"quillo charts: the chart walk failed: a chart page could not be read: ", "Couldn't connect"}, ""},
    };
    for (const Case& c : cases) {
        const QuilloProgram run = QuilloProgram::run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.err;
        for (const std::string& part : c.errorHas) EXPECT_THAT(run.err, HasSubstr(part)) << c.name;
        // Finding an empty string succeeds at position 0, so without this guard each case that
        // forbids nothing would fail.
        if (!c.errorLacks.empty()) {
            EXPECT_EQ((run.out + run.err).find(c.errorLacks), std::string::npos) << c.name << "\n" << run.out << run.err;
        }
        // A failing run must leave standard output empty even with --json, so a reader of that
        // stream gets no partial document.
        if (c.exitCode == 1) {
            EXPECT_EQ(run.out, "") << c.name;
        }
    }
}

}  // namespace
