// `quillo charts` and `quillo url` as a user runs them: the built program, against the sample
// site of this test process.
#include "QuilloProgram.h"
#include "SharedSiteTest.h"

#include "cli/plugins/ArtworkFiles.h"
#include "platform/image/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The commands are run as child processes whose web and image bases point at the sample site, and
// their exit code, standard output, standard error and written files are compared with that site's
// fixed content. Most tests go through quillo(), which adds those bases and the language; the demo
// tests call QuilloProgram::run directly. Site faults set by a test are cleared in TearDown, and
// tests that write artworks use a folder named after the process id and remove it at the end. The
// last test needs no site: it calls the file name function in this process.
class VistaCommands : public SharedSiteTest {
protected:
    // The fault set on an area stays with the site, not with the test object, so it could fail
    // whatever test runs next. All four areas are cleared, whichever the test used, before the
    // base class does its own part.
    void TearDown() override {
        for (int area = 1; area <= 4; ++area) site().setChartFault(area, sample_site::ChartFault::None);
        SharedSiteTest::TearDown();
    }
    // The settings go in front of the command because they are options of quillo itself.
    // {"charts"} becomes --set VistaWebBase=... --set VistaImageBase=... --lang en charts, and run
    // adds --no-greetings before that.
    static QuilloProgram quillo(std::vector<std::string> arguments, const std::string& language = "en") {
        arguments.insert(arguments.begin(), {"--set", "VistaWebBase=" + site().chartBase(), "--set",
                                             "VistaImageBase=" + site().imageBase(), "--lang", language});
        return QuilloProgram::run(arguments);
    }
    static std::string base() { return site().chartBase(); }
};

TEST_F(VistaCommands, PrintsEveryRegionWithItsSongsAfterTheArtworks) {
    const auto run = quillo({"charts"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // StartsWith leaves no room for anything earlier, so the progress lines checked below must
    // stay out of standard output.
    EXPECT_THAT(run.out, StartsWith("Mainland China: 10 songs\n"
                                    "  1. 晚风 - 林远舟  [artwork]\n"
                                    "     song page:   " + base() + "/yueku/m/118001.html\n"
                                    "     artist page: " + base() + "/yueku/s/2101.html\n"));
    EXPECT_THAT(run.out, HasSubstr("\nHong Kong & Taiwan: 9 songs\n"));
    // The line break right after the artist shows that the [artwork] mark is absent for this song.
    EXPECT_THAT(run.out, HasSubstr("  3. 海港的風 - 何嘉言\n"));
    EXPECT_THAT(run.out, HasSubstr("\nJapan & Korean: 9 songs\n"));
    // All four charts are announced before the first artwork, so the total of 37 is known when the
    // artwork count starts. The total counts lookups, not photos found: the tests that write files
    // end up with 33.
    EXPECT_THAT(run.err, StartsWith("reading the chart of Mainland China ...\n"
                                    "reading the chart of Hong Kong & Taiwan ...\n"
                                    "reading the chart of Western ...\n"
                                    "reading the chart of Japan & Korean ...\n"
                                    "artwork 1 of 37: " + base() + "/yueku/s/2101.html\n"));
    EXPECT_THAT(run.err, HasSubstr("artwork 37 of 37: "));
}

TEST_F(VistaCommands, JsonTreeInTheUsersLanguageWithoutWaitingForArtworks) {
    const auto run = quillo({"charts", "--json", "--no-artwork"}, "zh-Hans");
    // An ASSERT, because parse throws on output that is not JSON and would hide the program's own
    // error text.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("artwork")));
    const auto tree = nlohmann::json::parse(run.out);
    const auto& root = tree.at("root");
    EXPECT_EQ(root.at("name"), "Quillo");
    EXPECT_EQ(root.at("artist"), "Tervan");
    EXPECT_TRUE(root.at("containedUrl").is_null());
    ASSERT_EQ(root.at("children").size(), 4u);
    const auto& region = root.at("children")[0];
    EXPECT_EQ(region.at("name"), "Mainland China");
    EXPECT_EQ(region.at("localizedName"), "内地");
    EXPECT_TRUE(region.at("artist").is_null());
    EXPECT_EQ(region.at("containedUrl"), base() + "/yueku/area.php?area=1");
    ASSERT_EQ(region.at("children").size(), 10u);
    // A list of pairs that each begin with a string becomes a JSON object. The comparison below
    // covers the whole object, so an extra key, such as "artwork", fails as surely as a missing
    // one. With --no-artwork, hasArtwork is false even for this song, which has a photo in the
    // plain charts run.
    const nlohmann::json song = {{"name", "晚风"},
                                 {"localizedName", "晚风"},
                                 {"artist", "林远舟"},
                                 {"containedUrl", base() + "/yueku/m/118001.html"},
                                 {"artistUrl", base() + "/yueku/s/2101.html"},
                                 {"hasArtwork", false},
                                 {"children", nlohmann::json::array()}};
    EXPECT_EQ(region.at("children")[0], song);
}

// The walk is all or nothing: with one of the four areas failing, standard output stays empty, so
// a reader of the JSON never gets a partial tree. The exit code is 1, as the command line itself
// was right.
TEST_F(VistaCommands, FailedChartWalk) {
    site().setChartFault(2, sample_site::ChartFault::Fail);
    const auto run = quillo({"charts", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("quillo charts: the chart walk failed: a chart page could not be read: transfer closed"));
}

TEST_F(VistaCommands, ArtworksWrittenAsPngFiles) {
    // Two levels that do not exist yet, so the program has to make the parent as well as the
    // folder.
    const fs::path directory = fs::temp_directory_path() / ("vista-artworks-" + std::to_string(::getpid())) / "new";
    fs::remove_all(directory.parent_path());
    const auto run = quillo({"charts", "--artwork-dir", directory.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("33 artworks written to " + directory.string() + "\n"));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        ++files;
        EXPECT_EQ(entry.path().extension(), ".png");
    }
    EXPECT_EQ(files, 33u);
    // File names are built from region, two-digit position and title: 2-03 is the third song of
    // the second region, the one printed without the [artwork] mark.
    EXPECT_FALSE(fs::exists(directory / "2-03-海港的風.png")) << "its artist page shows no photo";
    std::ifstream file(directory / "1-01-晚风.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // Decoding the bytes shows that the file holds a whole image and not just a .png name.
    const auto image = platform::Image::fromData(bytes.str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 96u);
    fs::remove_all(directory.parent_path());
}

// Links planted under the names the artworks get: each is replaced by the artwork, and what it
// pointed at (a file of someone else's, a place for a new one) is left as it was.
TEST_F(VistaCommands, ArtworksReplaceLinksPlantedUnderTheirNames) {
    const fs::path folder = fs::temp_directory_path() / ("vista-planted-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "art");
    std::ofstream(folder / "victim") << "not an image";
    // One link leads to an existing file and the other to a path that does not exist. Writing
    // through them would overwrite victim or create made-elsewhere, and the checks below look for
    // both.
    fs::create_symlink(folder / "victim", folder / "art" / "1-01-晚风.png");
    fs::create_symlink(folder / "made-elsewhere", folder / "art" / "1-03-一万次日落.png");
    const auto run = quillo({"charts", "--artwork-dir", (folder / "art").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* name : {"1-01-晚风.png", "1-03-一万次日落.png"}) {
        // symlink_status looks at the entry itself. Asking is_regular_file about the path would
        // follow the link, and a link still pointing at victim would pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "art" / name))) << name;
    }
    std::ifstream victim(folder / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "not an image");
    EXPECT_FALSE(fs::exists(folder / "made-elsewhere"));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder / "art")) {
        ++files;
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left";
    }
    // The same count as in an empty folder: the two planted names were reused, not joined by
    // others.
    EXPECT_EQ(files, 33u);
    fs::remove_all(folder);
}

// Three cases are told apart: a region has no "artwork" key, a song without a photo has the key
// with null, and with --no-artwork songs have no key at all.
TEST_F(VistaCommands, JsonNamesTheArtworkFileOfEachSong) {
    const fs::path directory = fs::temp_directory_path() / ("quillo-artwork-json-" + std::to_string(::getpid()));
    const auto run = quillo({"charts", "--json", "--artwork-dir", directory.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto regions = nlohmann::json::parse(run.out)["root"]["children"];
    EXPECT_FALSE(regions[0].contains("artwork"));
    EXPECT_EQ(regions[0]["children"][0]["artwork"], (directory / "1-01-晚风.png").string());
    // Indexes count from 0 and file names from 1, so [1] and [2] here are the song that would be
    // 2-03.
    EXPECT_TRUE(regions[1]["children"][2]["artwork"].is_null()) << "its artist page shows no photo";
    size_t named = 0;
    for (const auto& region : regions) {
        for (const auto& song : region["children"]) {
            if (song["artwork"].is_null()) continue;
            ++named;
            EXPECT_TRUE(fs::exists(song["artwork"].get<std::string>())) << song["artwork"];
        }
    }
    EXPECT_EQ(named, 33u);
    fs::remove_all(directory);

    const auto without = quillo({"charts", "--json", "--no-artwork"});
    ASSERT_EQ(without.exitCode, 0) << without.err;
    // contains tells a missing key from one that holds null; reading the value would not.
    EXPECT_FALSE(nlohmann::json::parse(without.out)["root"]["children"][0]["children"][0].contains("artwork"));
}

TEST_F(VistaCommands, AnArtworkFolderThatCannotBeUsedIsToldBeforeAnyPageIsRead) {
    const fs::path folder = fs::temp_directory_path() / ("quillo-artwork-bad-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "a-file") << "x";
    // The first path exists but is a regular file. The second lies below that file, so no folder
    // can be created there.
    const struct {
        fs::path directory;
        const char* message;
    } cases[] = {
        {folder / "a-file", "is not a folder"},
        {folder / "a-file" / "below", "cannot make"},
    };
    for (const auto& c : cases) {
        const auto run = quillo({"charts", "--artwork-dir", c.directory.string()});
        EXPECT_EQ(run.exitCode, 2) << c.directory;
        EXPECT_THAT(run.err, HasSubstr("quillo charts: --artwork-dir: ")) << c.directory;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.directory;
        // Exit code 2 alone would not show when the folder was checked; the missing progress line
        // shows that it came before the chart walk.
        EXPECT_THAT(run.err, Not(HasSubstr("reading the chart"))) << c.directory;
    }
    fs::remove_all(folder);
}

TEST_F(VistaCommands, UsageErrors) {
    EXPECT_EQ(quillo({"charts", "--no-artwork", "--artwork-dir", "x"}).exitCode, 2);
    EXPECT_EQ(quillo({"url"}).exitCode, 2);
    const auto notWeb = quillo({"url", "file:///etc/passwd"});
    EXPECT_EQ(notWeb.exitCode, 2);
    EXPECT_THAT(notWeb.err, HasSubstr("not an http or https address: file:///etc/passwd"));
    // A song page address is taken as it stands: one that is no URL is refused, not escaped.
    for (const char* path : {"/yueku/m/晚风.html", "/yueku/m/118001.html\"", "/yueku/m/%zz.html", "/yueku/m/{118001}.html"}) {
        // The paths hold, in turn, raw Chinese characters, a double quote, a percent sign without
        // two hex digits, and braces. The message must repeat the address unchanged.
        const auto refused = quillo({"url", base() + path});
        EXPECT_EQ(refused.exitCode, 2) << path;
        EXPECT_THAT(refused.err, HasSubstr("not an http or https address: " + base() + path));
    }
}

TEST_F(VistaCommands, UrlPrintsThePlayableAddress) {
    const auto run = quillo({"url", "--title", "晚风", base() + "/yueku/m/118001.html"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Compared as a whole: standard output is the address and a line break, so it can be used
    // directly by another command, while the progress line goes to standard error.
    EXPECT_EQ(run.out, base() + "/media/118001.mp3\n");
    EXPECT_THAT(run.err, HasSubstr("looking up 晚风 at " + base() + "/yueku/m/118001.html ..."));

    const auto json = quillo({"url", "--json", "--title", "晚风", base() + "/yueku/m/118001.html"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // The artist is null because only --title was given on the command line.
    const nlohmann::json expected = {{"url", base() + "/media/118001.mp3"},
                                     {"song",
                                      {{"name", "晚风"},
                                       {"artist", nullptr},
                                       {"containedUrl", base() + "/yueku/m/118001.html"},
                                       {"url", base() + "/media/118001.mp3"}}}};
    EXPECT_EQ(nlohmann::json::parse(json.out), expected);
}

// The address is well formed but the lookup finds nothing, hence exit code 1 and not 2. Plain
// output stays empty, while --json still prints an object, with a null url.
TEST_F(VistaCommands, UrlWithoutAnAddress) {
    const std::string page = base() + "/yueku/m/" + std::string(sample_site::chart::kSongWithoutDownUrl) + ".html";
    const auto run = quillo({"url", page});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("quillo url: no playable address found for " + page + "\n"));

    const auto json = quillo({"url", "--json", page});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(nlohmann::json::parse(json.out).at("url").is_null());
}

TEST_F(VistaCommands, DemoRunsTheChartAndAddressRoads) {
    const auto run = QuilloProgram::run({"--lang", "en", "demo"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("=== Vista: the top songs of four regions, with the artists' photos ===\n"
                                   "Mainland China: 10 songs\n  1. 晚风 - 林远舟  [artwork]\n"));
    EXPECT_THAT(run.out, HasSubstr("=== Vista: the address of 晚风 (a chart song) ===\nPlayable address: http://"));
    EXPECT_THAT(run.out, HasSubstr("(its page names no download page) ===\nNo playable address.\n"));
    EXPECT_THAT(run.out, HasSubstr("(its download page is a local file) ===\nNo playable address.\n"));

    const std::string saved = "The artworks of 33 songs are saved in ";
    const size_t at = run.out.find(saved);
    // Must stop the test when the text is missing: npos plus the length would wrap round to a
    // wrong position, and remove_all below deletes the folder read from there.
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + saved.size();
    const fs::path folder = run.out.substr(from, run.out.find('\n', from) - from);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 33);
    fs::remove_all(folder);
}

TEST_F(VistaCommands, DemoWithoutATemporaryDirectorySaysSoAndFails) {
    // The entry replaces any TMPDIR inherited from this process, for the child only. Just the
    // artwork part fails: the exit code is 1, yet the later parts still print their results.
    const auto run = QuilloProgram::run({"--lang", "en", "demo"}, {"TMPDIR=/nonexistent"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("quillo demo: no temporary directory for the artworks: "));
    EXPECT_THAT(run.out, HasSubstr("(its download page is a local file) ===\nNo playable address.\n"))
        << "the other roads run on";
}

TEST(ArtworkFileName, SafeForAFileSystem) {
    const std::string longTitle(200, 'a');
    // 50 characters of three bytes make 150 bytes. With the 'a' in front, the 120-byte limit on
    // the title leaves 119 bytes, which hold 39 whole characters, or 117 bytes; a 40th would end
    // at byte 121.
    const std::string longChinese = [] {
        std::string text;
        for (int i = 0; i < 50; ++i) text += "晚";  // three bytes each
        return text;
    }();
    // Slashes, control characters such as tab, and malformed bytes become '_', while C1 controls
    // and invisible characters are dropped. Entities are decoded first, so &#47; is treated as a
    // slash and &#46; as a leading dot. In "../..x" the two leading dots go, the slash becomes '_'
    // and the later dots stay. A title with nothing left becomes "untitled". Some literals are
    // split because a hex escape would otherwise swallow a following b or c as another digit.
    const struct {
        const char* name;
        size_t region;
        size_t position;
        std::string title;
        std::string fileName;
    } cases[] = {
        {"plain",                  1, 3,  "晚风",          "1-03-晚风.png"},
        {"two-digit position",     4, 12, "Quiet",         "4-12-Quiet.png"},
        {"slashes",                2, 1,  "AC/DC\\live",   "2-01-AC_DC_live.png"},
        {"control characters",     2, 1,  "a\tb\nc",       "2-01-a_b_c.png"},
        {"C1 controls",            2, 1,  "a\xC2\x85" "b\xC2\x9B" "c", "2-01-abc.png"},
        {"a right-to-left override", 2, 1, "song\u202Egnp.exe", "2-01-songgnp.exe.png"},
        {"other bidi controls",    2, 1,  "\u2067a\u202Bb\u200F\u2069", "2-01-ab.png"},
        {"zero-width characters",  2, 1,  "a\u200Bb\u200Dc\u2060d\uFEFF", "2-01-abcd.png"},
        {"line separators",        2, 1,  "a\u2028b\u2029c", "2-01-abc.png"},
        {"a malformed sequence",   2, 1,  "a\xFF" "b",      "2-01-a_b.png"},
        {"leading dots",           3, 5,  "../..x",        "3-05-_..x.png"},
        {"only dots",              3, 5,  "..",            "3-05-untitled.png"},
        {"empty",                  1, 1,  "",              "1-01-untitled.png"},
        {"long",                   1, 1,  longTitle,       "1-01-" + std::string(120, 'a') + ".png"},
        {"long, cut between characters", 1, 1, "a" + longChinese, "1-01-a" + longChinese.substr(0, 117) + ".png"},
        {"entities decoded",       1, 2,  "Rock &amp; Roll &#39;85&#x21;", "1-02-Rock & Roll '85!.png"},
        {"an entity for a slash",  1, 2,  "AC&#47;DC",     "1-02-AC_DC.png"},
        {"an entity for a dot",    1, 2,  "&#46;&#46;x",   "1-02-x.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The position is padded to two digits, 3 to "03", so that names sort in chart order. The
        // 120-byte limit covers the title alone, without the prefix and ".png".
        EXPECT_EQ(quillo::cli::ArtworkFiles::fileName(c.region, c.position, c.title), c.fileName);
    }
}

}  // namespace
