// A settings file that is broken, of the wrong shape or unwritable, met by the quillo program
// itself: it says so clearly, shows the lyrics with the built-in defaults, and never writes the
// file at all: the greeting flags that every run showing lyrics writes (arming the greetings for
// the day) are state, kept beside it in XDG_STATE_HOME; --set values are for the run only.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Ten timed lines. The tests look for the last one, "[01:32.00] ten", as the sign that the lyrics
// were shown to their end.
constexpr const char* kSong =
    "[00:01.00]one\n[00:04.00]two\n[00:12.00]three\n[00:24.00]four\n[00:26.00]five\n"
    "[00:28.00]six\n[00:30.00]seven\n[00:32.00]eight\n[01:30.00]nine\n[01:32.00]ten\n";

// New Year's Day: a greeting is pending.
constexpr const char* kNewYear = "2025-01-01";

// The keys a run may write by itself. The check that a write keeps what the file held leaves these
// out.
constexpr const char* kFlags[] = {"senseBirthdayBlessed", "senseChineseNewYearBlessed", "senseGregorianNewYearBlessed"};

std::string contents(const fs::path& path) { return platform::testing::TemporaryFolder::contents(path); }

class CorruptDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"a.lrc", "b.lrc"}) std::ofstream(folder / file) << kSong;
    }

    // The temporary stream is closed at the end of the statement, so the text is complete on disk
    // before quillo starts. Binary mode keeps it byte for byte, as the later comparison needs.
    void write(const std::string& text) const { std::ofstream(defaults, std::ios::binary) << text; }

    // Runs quillo on New Year's Day with the arguments, the defaults file named by QUILLO_DEFAULTS.
    QuilloProgram quillo(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--lang", "en"});
        const std::vector<std::string> environment = {"QUILLO_DEFAULTS=" + defaults.string(),
                                                      std::string("QUILLO_TODAY=") + kNewYear,
                                                      "XDG_STATE_HOME=" + (folder / "state").string()};
        return QuilloProgram::run(arguments, environment, QuilloProgram::Greetings::on);
    }

    // Shows both songs, which arms the greetings and so writes the flags into the state.
    QuilloProgram showBoth() const { return quillo({"lrc", (folder / "a.lrc").string(), (folder / "b.lrc").string()}); }

    // Must stay declared before folder and defaults: members are initialized in this order, and
    // each of those two is built from the one before it.
    platform::testing::TemporaryFolder temporary{"quillo-corrupt-defaults"};
    const fs::path& folder = temporary.path();
    // Not const, because one test points it at a place that cannot be written.
    fs::path defaults = folder / "defaults.json";
};

// One broken file: its label in the test trace, its exact bytes, and the part of the message that
// must name what is wrong with it.
struct Unreadable {
    const char* name;
    std::string text;
    const char* problem;
};

TEST_F(CorruptDefaults, AnUnreadableFileIsReportedUsedAsEmptyAndNeverWritten) {
    const Unreadable cases[] = {
        {"not JSON",            R"({"lyricsFont": "Serif 12", "birthday": "01-01",)",           "not valid JSON"},
        {"number out of range", R"({"lyricsFont": "Serif 12", "size": 1e999})",               "not valid JSON"},
        {"not an object",       R"(["lyricsFont", "Serif 12"])",                              "not a JSON object"},
        {"nested too deep",     "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        for (const auto& arguments : {std::vector<std::string>{"lrc", (folder / "a.lrc").string(), (folder / "b.lrc").string()},
                                      std::vector<std::string>{"--set", "senseGregorianNewYearBlessed=true", "--set",
                                                               "lyricsFont=Serif 12", "lrc", (folder / "a.lrc").string()}}) {
            const QuilloProgram run = quillo(arguments);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_NE(run.out.find("[01:32.00] ten"), std::string::npos) << run.out;
            EXPECT_NE(run.err.find(defaults.string()), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("not overwritten"), std::string::npos) << "told that it is left alone";
            const size_t told = run.err.find(defaults.string());
            EXPECT_EQ(run.err.find(defaults.string(), told + 1), std::string::npos) << "told once a run: " << run.err;
            EXPECT_EQ(contents(defaults), c.text) << "the file was written";
        }
    }
}

TEST_F(CorruptDefaults, WrongTypesAreReportedAndTheFileLeftAsItIs) {
    const json held = {{"lyricsFont", 12}, {"birthday", true}, {"AppleLanguages", "en"},
                       {"senseBirthdayBlessed", "no"}, {"somebodyElses", {{"nested", {1, 2, 3}}}}};
    write(held.dump());
    const QuilloProgram run = showBoth();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("[01:32.00] ten"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("\"lyricsFont\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("its default is used"), std::string::npos) << run.err;

    EXPECT_EQ(contents(defaults), held.dump());
    const json state = json::parse(contents(folder / "state" / "quillo" / "greetings.json"));
    for (const char* flag : kFlags) EXPECT_TRUE(state[flag].is_boolean()) << flag;
}

TEST_F(CorruptDefaults, SetValuesNeverReachTheFile) {
    write(R"({"birthday": "05-20", "lyricsFont": "DejaVu Sans 20"})");
    // Both values differ from those in the file, so a leak would show. One is passed with JSON
    // quotes and the other bare.
    const QuilloProgram run = quillo({"--set", "birthday=\"01-01\"", "--set", "lyricsFont=Serif 12", "lrc",
                                   (folder / "a.lrc").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json now = json::parse(contents(defaults));
    EXPECT_EQ(now["birthday"], "05-20");
    EXPECT_EQ(now["lyricsFont"], "DejaVu Sans 20");
}

// Where the greeting state cannot be kept: said, and the lyrics shown all the same.
TEST_F(CorruptDefaults, AnUnwritablePlaceIsReportedAndTheLyricsStillShown) {
    fs::create_directories(folder / "state");
    std::ofstream(folder / "state" / "quillo") << "a file where the state folder should be";
    const QuilloProgram run = showBoth();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("[01:32.00] ten"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find((folder / "state" / "quillo" / "greetings.json").string()), std::string::npos) << run.err;
    EXPECT_EQ(contents(folder / "state" / "quillo"), "a file where the state folder should be");
}

}  // namespace
