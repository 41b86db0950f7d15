// `quillo lrc` with several files on a birthday, run as the program itself.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The twelve seconds between three and four leave room for four greeting lines two seconds apart,
// at 14, 16, 18 and 20. greetingTexts() also relies on the form of these lines: the text directly
// after "]" and a line break at the end.
constexpr const char* song =
    "[00:01.00]one\n[00:04.00]two\n[00:12.00]three\n[00:24.00]four\n[00:26.00]five\n"
    "[00:28.00]six\n[00:30.00]seven\n[00:32.00]eight\n[01:30.00]nine\n[01:32.00]ten\n";

// Two songs, a defaults file and today's date of the test's own; the program reads nothing else.
class LrcGreetings : public ::testing::Test {
protected:
    void SetUp() override {
        // Both files hold the same song, so a difference between their outputs comes from their
        // place on the command line and not from their content.
        for (const char* file : {"a.lrc", "b.lrc"}) std::ofstream(folder / file) << song;
        std::ofstream(defaults()) << R"({"birthday": "05-20"})";
    }

    std::string defaults() const { return (folder / "defaults.json").string(); }
    json defaultsFile() const { return json::parse(std::ifstream(defaults())); }
    // The program's own flags live under XDG_STATE_HOME, apart from the settings file, so the
    // tests can check that the one changes and the other does not.
    fs::path statePath() const { return folder / "state" / "quillo" / "greetings.json"; }
    // Parsing throws when the file is missing, so a test that expects a flag also fails if no
    // state was written. Tests that expect none ask fs::exists instead.
    json stateFile() const { return json::parse(std::ifstream(statePath())); }
    std::string file(const char* name) const { return (folder / name).string(); }

    // Runs quillo with the arguments on the given day, greetings on unless the arguments say.
    QuilloProgram quillo(const char* today, const std::vector<std::string>& arguments) const {
        // The day is given through QUILLO_TODAY, so the result does not depend on the real date.
        // Settings and state both point into the test's folder, and runs within one test share
        // them.
        return QuilloProgram::run(arguments,
                                  {"QUILLO_DEFAULTS=" + defaults(), std::string("QUILLO_TODAY=") + today,
                                   "XDG_STATE_HOME=" + (folder / "state").string()},
                                  QuilloProgram::Greetings::on);
    }

    // Must stay above the reference below: members are initialised in the order of their
    // declaration, and folder refers to the path this object owns.
    platform::testing::TemporaryFolder temporary{"quillo-lrc-greetings"};
    const fs::path& folder = temporary.path();
};

// The texts of the lines in a JSON document that are not the song's own.
std::vector<std::string> greetingTexts(const json& document) {
    const std::string own = song;
    std::vector<std::string> texts;
    for (const json& line : document["lines"]) {
        const std::string text = line["text"];
        // The "]" and the line break make this a match of a whole line, so a greeting is not
        // mistaken for the song's because a part of it occurs there. An empty text counts as
        // foreign, since the song has no empty line.
        if (own.find("]" + text + "\n") == std::string::npos) texts.push_back(text);
    }
    return texts;
}

TEST_F(LrcGreetings, TheSecondFileShownOnTheBirthdayHasTheGreeting) {
    const QuilloProgram run = quillo("2025-05-20", {"--lang", "en", "lrc", file("a.lrc"), file("b.lrc")});
    ASSERT_EQ(run.exitCode, 0);
    const auto second = run.out.find("==> " + file("b.lrc") + " <==\n");
    // rfind with position 0 tests only the very beginning, so the output must open with the first
    // file's heading.
    ASSERT_EQ(run.out.rfind("==> " + file("a.lrc") + " <==\n", 0), 0u) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    // Cut at the second heading, so that each file's part can be checked alone.
    const std::string firstPart = run.out.substr(0, second);
    const std::string secondPart = run.out.substr(second);
    EXPECT_EQ(firstPart.find("birthday"), std::string::npos) << firstPart;
    // The greeting starts two seconds after three: 12 gives 14, then 16, 18 and 20. The song's
    // next line keeps its time of 24, so nothing is moved to make room.
    EXPECT_NE(secondPart.find("\n[00:12.00] three\n[00:14.00] Hello, "), std::string::npos) << secondPart;
    EXPECT_NE(secondPart.find("\n[00:16.00] Today is your birthday!\n[00:18.00] Happy birthday to you!\n"
                              "[00:20.00] Yours, Quillo.\n[00:24.00] four\n"),
              std::string::npos)
        << secondPart;
    EXPECT_EQ(stateFile()["senseBirthdayBlessed"], true);
    EXPECT_EQ(defaultsFile(), json({{"birthday", "05-20"}})) << "the settings file is the user's alone";
}

TEST_F(LrcGreetings, SeveralFilesAsJsonAreAnArrayInTheOrderGiven) {
    // The first file is given again as the third, which shows that the place in the run decides
    // and that the greeting comes once.
    const QuilloProgram several = quillo("2025-05-20", {"--lang", "zh-Hant", "lrc", "--json", file("a.lrc"), file("b.lrc"), file("a.lrc")});
    ASSERT_EQ(several.exitCode, 0);
    const json documents = json::parse(several.out);
    ASSERT_TRUE(documents.is_array());
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_TRUE(greetingTexts(documents[0]).empty());
    const std::vector<std::string> texts = greetingTexts(documents[1]);
    ASSERT_EQ(texts.size(), 4u);
    // Only the opening of the first line is compared; the other three are compared whole.
    EXPECT_EQ(texts[0].rfind("您好，", 0), 0u) << texts[0];
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()),
              (std::vector<std::string>{"今天是您的生日哦！", "Lumo祝您生日快樂！", "Happy birthday to you!"}));
    EXPECT_TRUE(greetingTexts(documents[2]).empty());

    // A single file gives a bare object, not an array of one, so a reader of the output has to
    // expect both shapes.
    const QuilloProgram one = quillo("2025-05-20", {"lrc", "--json", file("a.lrc")});
    ASSERT_EQ(one.exitCode, 0);
    EXPECT_TRUE(json::parse(one.out).is_object());
}

TEST_F(LrcGreetings, NoGreetingsLeavesTheLinesAndTheFlagsAlone) {
    // Two files are shown because the second is the one that would be greeted. The option also has
    // to win over the helper, which runs the program with greetings on.
    const QuilloProgram run = quillo("2025-05-20", {"--lang", "en", "--no-greetings", "lrc", "--json", file("a.lrc"), file("b.lrc")});
    ASSERT_EQ(run.exitCode, 0);
    for (const json& document : json::parse(run.out)) EXPECT_TRUE(greetingTexts(document).empty());
    EXPECT_EQ(defaultsFile(), json({{"birthday", "05-20"}}));
    EXPECT_FALSE(fs::exists(statePath()));
}

// The setting `greetings` false turns them off for good, from the settings file or for a run.
TEST_F(LrcGreetings, TheSettingTurnsThemOff) {
    const std::vector<std::string> lrc = {"lrc", "--json", file("a.lrc"), file("b.lrc")};
    // --set is a global option and so comes before the command.
    std::vector<std::string> forARun = {"--set", "greetings=false"};
    forARun.insert(forARun.end(), lrc.begin(), lrc.end());
    const struct {
        const char* name;
        const char* settings;
        std::vector<std::string> arguments;
    } cases[] = {
        {"in the settings file", R"({"birthday": "05-20", "greetings": false})", lrc},
        {"for one run", R"({"birthday": "05-20"})", forARun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the file again empties it, so the second row runs without the greetings setting
        // of the first and depends on --set alone.
        std::ofstream(defaults()) << c.settings;
        const QuilloProgram run = quillo("2025-05-20", c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("\"greetings\""), std::string::npos) << "a known setting, not warned of: " << run.err;
        for (const json& document : json::parse(run.out)) EXPECT_TRUE(greetingTexts(document).empty());
        EXPECT_EQ(defaultsFile(), json::parse(c.settings));
        EXPECT_FALSE(fs::exists(statePath()));
    }
}

// Only the first preferred language picks the wording, whatever follows it, from --set or from
// the settings file.
TEST_F(LrcGreetings, TheFirstLanguageAloneSetsTheWording) {
    // The entries after the first include a number, null, an object and a list, and none of them
    // may disturb the choice. With fr first the wording is English although zh-Hans follows,
    // unlike the program's messages, which go on to the next language they speak.
    const struct {
        const char* languages;
        bool inFile;
        const char* thirdLine;
    } cases[] = {
        {R"(["zh-Hans", 5])", false, "Lumo祝您生日快乐！"},
        {R"(["zh-Hant", null, {"a": 1}])", false, "Lumo祝您生日快樂！"},
        {R"(["ja", 5])", true, "ハッピーバースデーしてね！"},
        {R"(["zh-Hant", ["en"]])", true, "Lumo祝您生日快樂！"},
        {R"(["fr", "zh-Hans"])", true, "Happy birthday to you!"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"lrc", "--json", file("a.lrc"), file("b.lrc")};
        // Each row writes the settings file anew, so a list left by an earlier row cannot decide a
        // row that passes its own with --set.
        if (c.inFile) {
            std::ofstream(defaults()) << R"({"birthday": "05-20", "AppleLanguages": )" << c.languages << "}";
        } else {
            std::ofstream(defaults()) << R"({"birthday": "05-20"})";
            arguments.insert(arguments.begin(), {"--set", std::string("AppleLanguages=") + c.languages});
        }
        const QuilloProgram run = quillo("2025-05-20", arguments);
        ASSERT_EQ(run.exitCode, 0) << c.languages << ": " << run.err;
        EXPECT_EQ(run.err.find("AppleLanguages"), std::string::npos) << c.languages << ": kept, not warned about";
        // Document 1 is the second file, the greeted one. The rows share one state folder, so the
        // greeting must come again even after an earlier run has left its flag there.
        const std::vector<std::string> texts = greetingTexts(json::parse(run.out)[1]);
        ASSERT_EQ(texts.size(), 4u) << c.languages;
        EXPECT_EQ(texts[2], c.thirdLine) << c.languages;
    }
}

// Without blank lines the shown lines begin with a blank one at the clock zero, so a long
// introduction anchors the greeting there, not after a blank line that is not shown.
TEST_F(LrcGreetings, WithoutBlankLinesALongIntroductionTakesTheGreeting) {
    // The first line comes at 30 seconds, which leaves room at the start, and the blank line at 36
    // is the one that --no-spaces drops.
    std::ofstream(folder / "intro.lrc") << "[00:30.00]one\n[00:33.00]two\n[00:36.00]\n[00:50.00]three\n[00:52.00]four\n"
                                           "[00:54.00]five\n[00:56.00]six\n[00:58.00]seven\n[01:00.00]eight\n";
    const QuilloProgram run =
        quillo("2025-05-20", {"--lang", "en", "lrc", "--no-spaces", file("a.lrc"), file("intro.lrc")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto second = run.out.find("==> " + file("intro.lrc") + " <==\n");
    ASSERT_NE(second, std::string::npos) << run.out;
    // Searching from the second heading keeps the first file's lines out. The blank line at 0 is
    // the anchor, so the greeting runs at 2, 4, 6 and 8 seconds, and 33 is followed directly by
    // 50.
    EXPECT_NE(run.out.find(" <==\n[00:00.00]  \n[00:02.00] Hello, ", second), std::string::npos) << run.out.substr(second);
    EXPECT_NE(run.out.find("\n[00:04.00] Today is your birthday!\n[00:06.00] Happy birthday to you!\n"
                           "[00:08.00] Yours, Quillo.\n[00:30.00] one\n[00:33.00] two\n[00:50.00] three\n",
                           second),
              std::string::npos)
        << run.out.substr(second);
}

// The third document shown on the eve of the Chinese New Year gets the greeting.
TEST_F(LrcGreetings, TheChineseNewYearsEveFollowsTheObservatorysTables) {
    // Each eve is paired with the day after it, when the greeting must be gone: 2027-02-05 is
    // greeted and 2027-02-06 is not.
    const struct {
        const char* today;
        bool greeted;
    } days[] = {
        {"2027-02-05", true}, {"2027-02-06", false}, {"2030-02-02", true}, {"2030-02-03", false},
        {"2026-02-16", true}, {"2026-02-17", false},
    };
    for (const auto& day : days) {
        const QuilloProgram run =
            quillo(day.today, {"--lang", "zh-Hans", "lrc", "--json", file("a.lrc"), file("b.lrc"), file("a.lrc")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json documents = json::parse(run.out);
        // The second place stays without a greeting here, unlike on a birthday; this one waits for
        // the third document.
        EXPECT_TRUE(greetingTexts(documents[1]).empty()) << day.today;
        const std::vector<std::string> texts = greetingTexts(documents[2]);
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "今天是大年三十！") != texts.end(), day.greeted) << day.today;
        // Four lines or none: on the day after, no other greeting may take the place of the
        // missing one.
        EXPECT_EQ(texts.size(), day.greeted ? 4u : 0u) << day.today;
        // This holds after the days without a greeting too, so the flag alone does not tell that
        // one was shown.
        EXPECT_EQ(stateFile()["senseChineseNewYearBlessed"], true) << day.today;
    }
}

TEST_F(LrcGreetings, AnUnreadableFileShowsNothingAndArmsNothing) {
    // The missing file stands between two good ones. As a.lrc comes first and still must not be
    // printed, output may begin only once all the files have been read.
    const QuilloProgram run = quillo("2025-05-20", {"lrc", file("a.lrc"), file("missing.lrc"), file("b.lrc")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(defaultsFile(), json({{"birthday", "05-20"}}));
    EXPECT_FALSE(fs::exists(statePath()));
}

}  // namespace
