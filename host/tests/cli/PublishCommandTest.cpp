// `quillo publish`: sharing lyrics with the open lyrics database, as a user runs it against the
// database's stand-in of this test process (an easy target, so the proof of work is quick).
#include "QuilloProgram.h"
#include "sample-site/SampleSite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

// Runs the publish command against a local sample site and checks three things: what the user is
// shown, how the program exits, and which requests reached the site. The fixture starts the site
// and writes the lyrics files before each test; the site's request record then proves that a
// refused command sent nothing.
constexpr const char* kEasyTarget = "0fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff";

class PublishCommand : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        // mkdtemp writes the final name over the XXXXXX in place, so it needs this writable
        // string, and folder can be set only afterwards.
        std::string name = (fs::temp_directory_path() / "quillo-publish-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        std::ofstream(folder / "song.lrc") << "[ti:River Road]\n[00:01.00]Down the river road we go\n[00:04.00]\n"
                                              "[00:07.00]Lanterns bending low\n[00:10.00]3\n[00:13.00]4\n[00:16.00]5\n"
                                              "[00:19.00]6\n[00:22.00]7\n[00:25.00]8\n";
        std::ofstream(folder / "words.txt") << "only words\n";
    }
    // GoogleTest runs this even when an ASSERT ended SetUp early; folder may then still be empty,
    // and there is nothing to remove.
    void TearDown() override { fs::remove_all(folder); }

    // The title, artist, album and duration are the same for each call, so cases differ only in
    // site, file and the options appended last. Without --yes among those, the command has to ask
    // first.
    QuilloProgram publish(const std::string& base, const std::string& file, std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments = {"--set",   "LrclibURLBase=" + base, "publish", (folder / file).string(),
                                              "--title", "River Road",            "--artist", "Mara Lin",
                                              "--album", "Long Way Round",        "--duration", "232"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return QuilloProgram::run(arguments);
    }

    sample_site::SampleSite site{sample_site::SampleSiteOptions{.lrclibChallengeTarget = kEasyTarget}};
    fs::path folder;
};

TEST_F(PublishCommand, ShowsWhatItSendsAndPublishesWithYes) {
    const QuilloProgram run = publish(site.lrclibBase(), "song.lrc", {"--yes"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("  trackName:  River Road\n"));
    EXPECT_THAT(run.out, HasSubstr("    [00:07.00]Lanterns bending low\n"));
    EXPECT_THAT(run.out, HasSubstr("published\n"));
    // ElementsAre demands exactly these two requests in this order, so an additional lookup or a
    // repeated request fails the test too.
    EXPECT_THAT(site.requests(), testing::ElementsAre("/api/request-challenge", "/api/publish"));
}

TEST_F(PublishCommand, RefusesWhatItCannotSendOrAskAbout) {
    struct Case {
        const char* what;
        std::string base;
        const char* file;
        std::vector<std::string> more;
        int exitCode;
        const char* message;
    };
    const std::string closed = "http://127.0.0.1:9";
    const Case cases[] = {
        {"no terminal to ask on", site.lrclibBase(), "song.lrc", {}, 2, "standard input is no terminal to ask on"},
        {"no timed lines", site.lrclibBase(), "words.txt", {"--yes"}, 1, "no timed lyrics to publish"},
        {"no such file", site.lrclibBase(), "absent.lrc", {"--yes"}, 1, "absent.lrc"},
        {"nothing listening", closed, "song.lrc", {"--yes"}, 1, "could not be reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QuilloProgram run = publish(c.base, c.file, c.more);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // Checked once after the loop because the site's record spans all the cases: not even a
    // challenge may have been requested before the terminal or file problem was noticed.
    EXPECT_THAT(site.requests(), IsEmpty());
}

}  // namespace
