// Settings that cannot be what they say, from the settings file and from --set: a key nothing
// reads is warned of with the nearest known key, a value of the wrong kind or form is a named
// warning from the file (its default used) and a usage error from --set, and each problem of
// the file is told once in a run.
#include "QuilloProgram.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the built program through one table of settings problems, each run starting from a
// settings file written just before it. The fixture owns a folder and the path of that file;
// quillo() fills the file, appends the command and points the program at it through an environment
// variable. The song is given twice, so a warning repeated for each document would be counted
// twice by count() and fail the row. Exit code and standard error are checked for each row, and
// the song text where a warning must not stop the run.
const std::string sample = platform::testing::sourcePath("samples/lrc/sample.lrc");

class SettingsCheck : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("quillo-settings-check-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        defaults = folder / "defaults.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Shows the sample twice, so that the settings are read for two documents.
    QuilloProgram quillo(const std::string& file, std::vector<std::string> arguments = {}) const {
        // The stream is a temporary, so the file is written and closed when this statement ends,
        // before the program starts. Opening it also empties it, so nothing of the row before
        // remains.
        std::ofstream(defaults, std::ios::binary) << file;
        arguments.insert(arguments.end(), {"lrc", sample, sample});
        return QuilloProgram::run(arguments, {"QUILLO_DEFAULTS=" + defaults.string()});
    }

    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa". An empty part would match at every position, which is why the test
    // deals with empty messages before calling this.
    static size_t count(const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }

    fs::path folder;
    fs::path defaults;
};

struct Case {
    std::string file;                   // the settings file
    std::vector<std::string> arguments;  // before the command
    int exitCode;
    std::string message;  // on standard error, once; empty: nothing there
};

TEST_F(SettingsCheck, EachProblemIsNamedOnceAndOnlyABadSetValueStopsTheRun) {
    const std::string file = "quillo: settings file ";
    // No year belongs to a birthday, so 02-29 passes while 02-30 and 13-01 do not, and 2-3 fails
    // for its missing zeros. The value given as birthday=229 is reported without quotation marks,
    // as a number and not a string. A language list with one usable string, ["fr", 5], is accepted
    // in silence, but [5] is not.
    const Case cases[] = {
        {R"({"MercuryUrlBase": "http://x"})", {}, 0,
         R"(: unknown setting "MercuryUrlBase" (did you mean MercuryURLBase?); nothing reads it)"},
        {R"({"colour": "red"})", {}, 0, R"(: unknown setting "colour"; nothing reads it)"},
        {R"({"birthday": "02-30"})", {}, 0,
         R"(: "birthday" should be a real day as "MM-DD", not "02-30"; its default is used)"},
        {R"({"birthday": "2-3"})", {}, 0, R"("birthday" should be a real day as "MM-DD", not "2-3")"},
        {R"({"birthday": "13-01"})", {}, 0, R"("birthday" should be a real day as "MM-DD", not "13-01")"},
        {R"({"birthday": "02-29"})", {}, 0, ""},
        {R"({"VistaImageBase": "img.yueku.com"})", {}, 0,
         R"("VistaImageBase" should be an http or https address, not "img.yueku.com"; its default is used)"},
        {R"({"MercuryURLBase": "ftp://www.qianqianlrc.com"})", {}, 0, R"("MercuryURLBase" should be an http or https)"},
        {R"({"AppleLanguages": [5]})", {}, 0, R"("AppleLanguages" should be a list of language identifiers, not [5])"},
        {R"({"AppleLanguages": ["fr", 5]})", {}, 0, ""},
        {R"({"a": )", {}, 0, "not valid JSON"},
        {"{}", {"--set", "birthday=02-30"}, 2, R"(quillo: --set: "birthday" should be a real day as "MM-DD", not "02-30")"},
        {"{}", {"--set", "birthday=229"}, 2, R"(quillo: --set: "birthday" should be a real day as "MM-DD", not 229)"},
        {"{}", {"--set", "birthday=02-29"}, 0, ""},
        {"{}", {"--set", "MercuryURLBase=ftp://x"}, 2, R"(quillo: --set: "MercuryURLBase" should be an http or https)"},
        {"{}", {"--set", "VistaWebBase=music.yueku.com"}, 2, R"("VistaWebBase" should be an http or https address)"},
        {"{}", {"--set", "AppleLanguages=[5]"}, 2, R"(quillo: --set: "AppleLanguages" should be a list of language)"},
        {"{}", {"--set", "AppleLanguages=en"}, 2, R"("AppleLanguages" should be a list of language identifiers)"},
        {"{}", {"--set", "lyricsFont=12"}, 2, R"(quillo: --set: "lyricsFont" should be a string, not 12)"},
        {"{}", {"--set", "birthdya=01-01"}, 0,
         R"(quillo: --set: unknown setting "birthdya" (did you mean birthday?); nothing reads it)"},
    };
    for (const Case& c : cases) {
        std::string shown = c.file;
        for (const auto& argument : c.arguments) shown += " " + argument;
        const QuilloProgram run = quillo(c.file, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.err;
        // Such a row demands that nothing at all is said, then skips the checks below, which need
        // a message.
        if (c.message.empty()) {
            EXPECT_EQ(run.err, "") << shown;
            continue;
        }
        EXPECT_EQ(count(run.err, c.message), 1u) << shown << "\n" << run.err;
        if (c.exitCode == 2) {
            EXPECT_NE(run.err.find("Run 'quillo lrc --help'"), std::string::npos) << run.err;
        }
        // A warning leaves the command working: the song must still be shown.
        if (c.exitCode == 0) {
            EXPECT_NE(run.out.find("Lanterns on the River"), std::string::npos) << shown;
        }
        // Without arguments the problem can only lie in the file. Counting the file's path catches
        // a second report in other words, which counting the message alone would miss.
        if (c.arguments.empty()) {
            EXPECT_EQ(count(run.err, file + defaults.string()), 1u) << shown << "\n" << run.err;
        }
    }
}

}  // namespace
