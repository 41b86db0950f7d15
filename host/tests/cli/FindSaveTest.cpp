// `quillo find --save [FILE] [--pick N]`: keeping what the lyrics site gave, in a file or the
// lyrics cache, as a user runs it against the sample site of this test process.
#include "QuilloProgram.h"
#include "SharedSiteTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Binary mode keeps the bytes as they are on disk, so line ends and UTF-8 compare exactly. A file
// that cannot be opened gives an empty string, so a missing save fails the comparison instead of
// throwing.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each test has a temporary folder of its own that holds both the program's cache and the files a
// test names, so no run sees what another test saved. The base fixture is set up first and torn
// down last, around the life of that folder.
class FindSave : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        // mkdtemp replaces the six X in place, which is why the name is a writable string; the
        // member is set only once the folder exists.
        std::string name = (fs::temp_directory_path() / "quillo-find-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override {
        fs::remove_all(folder);
        SharedSiteTest::TearDown();
    }

    // The global options go before the word find and --source after it, so the caller's arguments
    // all land behind the command. English is fixed because the tests compare messages literally,
    // and XDG_CACHE_HOME keeps a bare --save inside the test's folder.
    QuilloProgram find(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--set", "MercuryURLBase=" + site().lyricsBase(), "--lang", "en", "find", "--source", "mercury"});
        return QuilloProgram::run(arguments, {"XDG_CACHE_HOME=" + (folder / "cache").string()});
    }

    // Only builds the path where a bare --save must put the file; nothing is created here, so a
    // file found there was written by the program.
    fs::path cached(const std::string& name) const { return folder / "cache" / "quillo" / "lyrics" / name; }

    // The lines `quillo lrc --json` reads from the file.
    static nlohmann::json linesOf(const fs::path& file) {
        const QuilloProgram run = QuilloProgram::run({"lrc", "--json", file.string()});
        // A file the program cannot read becomes a null value, which differs from any array of
        // lines, so the caller's comparison fails.
        return run.exitCode == 0 ? nlohmann::json::parse(run.out)["lines"] : nlohmann::json();
    }

    fs::path folder;
};

TEST_F(FindSave, KeepsTheLyricsFoundInTheCacheOrAFile) {
    // A run without --save gives the expected text; each saved file must then equal its "found"
    // string byte for byte.
    const QuilloProgram shown = find({"--json", "一万次日落", "陈默"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const std::string found = nlohmann::json::parse(shown.out)["found"];

    // The bare option names the file artist first, "陈默 - 一万次日落.lrc", although the title comes
    // first on the command line. The other two rows give FILE as the next word and after "=".
    const struct {
        std::vector<std::string> save;
        fs::path file;
    } cases[] = {
        {{"--save"}, cached("陈默 - 一万次日落.lrc")},
        {{"--save", (folder / "chosen.lrc").string()}, folder / "chosen.lrc"},
        {{"--save=" + (folder / "other.lrc").string()}, folder / "other.lrc"},
    };
    for (const auto& c : cases) {
        // The song goes behind the save option, so in the first row the title directly follows
        // --save and must not be taken for its FILE.
        std::vector<std::string> arguments = c.save;
        arguments.insert(arguments.end(), {"一万次日落", "陈默"});
        const QuilloProgram run = find(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.out, testing::StartsWith("Lyrics for 一万次日落 - 陈默 [mercury]:\n")) << "the answer is shown as ever";
        EXPECT_THAT(run.err, HasSubstr("saved the lyrics to " + c.file.string()));
        EXPECT_EQ(contentsOf(c.file), found) << c.file;
    }
}

TEST_F(FindSave, PickKeepsTheCandidateOfThatNumber) {
    const QuilloProgram shown = find({"--json", "晚风", "林远舟"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const auto candidates = nlohmann::json::parse(shown.out)["candidates"];
    // Two candidates are the least that lets --pick choose something other than the first.
    ASSERT_GE(candidates.size(), 2u);

    for (size_t number : {size_t{2}, candidates.size()}) {
        const fs::path file = folder / ("pick-" + std::to_string(number) + ".lrc");
        const QuilloProgram run = find({"晚风", "林远舟", "--save", file.string(), "--pick", std::to_string(number)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // --pick counts from 1 and the JSON array from 0, so --pick 2 must save candidates[1]. The
        // last candidate tests the upper end of the range.
        EXPECT_EQ(linesOf(file), candidates[number - 1]["lines"]) << number;
    }
}

TEST_F(FindSave, SaysWhenThereIsNothingToKeep) {
    // Exit code 1 stands for a search that ran but left nothing to save, 2 for a command line that
    // is refused: --pick without --save, or a pick of 0.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"无人知晓的歌", "佚名", "--save"}, 1, "nothing saved: no lyrics were found"},
        {{"旧城", "陈默", "--save", "--pick", "2"}, 1, "nothing saved: there is no candidate 2 (the search gave 1)"},
        {{"旧城", "陈默", "--pick", "1"}, 2, "--pick requires --save"},
        {{"旧城", "陈默", "--save", "--pick", "0"}, 2, "--pick"},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = find(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // Checked once after all the rows, which share the folder: not even an empty cache folder may
    // be left behind.
    EXPECT_FALSE(fs::exists(folder / "cache"));
}

// Without an artist, --save takes its FILE only after "=": the words after it are the song's.
TEST_F(FindSave, AWordAfterSaveIsItsFileOnlyBeforeATitleAndAnArtist) {
    // The count of words decides. With --save first, one or two words are the title and artist and
    // the name comes from them; with three, the first is FILE. In the last row the title stands
    // before --save, so the word after it is FILE and the next the artist.
    const struct {
        std::vector<std::string> arguments;
        fs::path file;
    } cases[] = {
        {{"--save", "Northbound Train"}, cached("Northbound Train.lrc")},
        {{"--save", "Northbound Train", "Ada Stone"}, cached("Ada Stone - Northbound Train.lrc")},
        {{"--save=" + (folder / "alone.lrc").string(), "Northbound Train"}, folder / "alone.lrc"},
        {{"--save", (folder / "both.lrc").string(), "Northbound Train", "Ada Stone"}, folder / "both.lrc"},
        {{"Northbound Train", "--save", (folder / "between.lrc").string(), "Ada Stone"}, folder / "between.lrc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Built by hand because the fixture's find() is tied to the mercury source, while these
        // songs are asked of lrclib.
        std::vector<std::string> arguments = {"--set", "LrclibURLBase=" + site().lrclibBase(), "--lang", "en", "find",
                                              "--source", "lrclib"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const QuilloProgram run = QuilloProgram::run(arguments, {"XDG_CACHE_HOME=" + (folder / "cache").string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.err, HasSubstr("saved the lyrics to " + c.file.string()));
        EXPECT_THAT(contentsOf(c.file), HasSubstr("Steel and steam along the coast"));
    }
}

TEST_F(FindSave, AFileThatCannotBeWrittenFailsTheRun) {
    // A plain file in the place of a folder makes the path impossible for every user, root
    // included, which a folder without write permission would not. The temporary stream closes at
    // the end of the statement, before the program starts.
    std::ofstream(folder / "plain-file") << "not a folder";
    const QuilloProgram run = find({"--save", (folder / "plain-file" / "x.lrc").string(), "一万次日落", "陈默"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("nothing saved: "));
    EXPECT_EQ(contentsOf(folder / "plain-file"), "not a folder");
}

// By default a write past RLIMIT_FSIZE ends a process with SIGXFSZ. The run must instead exit with
// 1 and report the failed write in its own message.
TEST_F(FindSave, AFileSizeLimitIsToldNotASignal) {
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Only the soft limit is lowered; with the hard limit kept, the process may raise it back
    // without privileges.
    struct rlimit tiny = previous;
    tiny.rlim_cur = 64;  // bytes: less than the lyrics; the limit goes to the program started
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // This process is under the limit too until the old one is put back, so the checks wait until
    // after that.
    const QuilloProgram run = find({"--save", (folder / "small.lrc").string(), "一万次日落", "陈默"});
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("nothing saved: "));
    EXPECT_THAT(run.err, HasSubstr("File too large"));
    // The bytes that fitted under the limit must not stay behind as a cut-off file.
    EXPECT_FALSE(fs::exists(folder / "small.lrc"));
}

}  // namespace
