// What `quillo --help` and each command's --help tell a user.
#include "QuilloProgram.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

TEST(Help, EveryHelpTellsTheExitCodesTheEnvironmentAndTheSettings) {
    // Each row pairs a command line with words that its own help must hold; what all the helps
    // share is added in the loop.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> tells;
    } cases[] = {
        {{"--help"},
         {"Subcommands:", "Exit codes:", "Plug-ins:", "--no-greetings", "AppleLanguages", "lyricsFont",
          "lyricsIdeoFont", "birthday", "senseBirthdayBlessed", "senseChineseNewYearBlessed",
          "senseGregorianNewYearBlessed", "MercuryURLBase", "MercuryVendorNames", "VistaWebBase", "VistaImageBase"}},
        {{"lrc", "--help"}, {"--rectify", "--play", "128+N", "lyricsFont", "birthday",
                             "shows the lines later here; other players read the tag the other way round"}},
        {{"find", "--help"}, {"--timeout", "MercuryURLBase", "MercuryVendorNames"}},
        {{"charts", "--help"}, {"--artwork-dir", "VistaWebBase", "VistaImageBase"}},
        {{"url", "--help"}, {"SONG_PAGE_URL", "Settings it reads: none."}},
        {{"plugins", "--help"}, {"--json", "AppleLanguages"}},
        {{"demo", "--help"}, {"sample site", "birthday"}},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = QuilloProgram::run(c.arguments);
        // The first argument is enough to name the row in a failure: the command, or --help for
        // the program itself.
        const std::string& asked = c.arguments.front();
        EXPECT_EQ(run.exitCode, 0) << asked << run.err;
        std::vector<std::string> tells = c.tells;
        // The line breaks and spaces in these texts matter: code 0 must come directly under the
        // heading, and code 2 must begin a line of its own with the same indent. They are added to
        // a copy because the table is const.
        tells.insert(tells.end(), {"Exit codes:\n  0 ", "\n  2 ", "QUILLO_DEFAULTS=FILE", "XDG_CONFIG_HOME=DIR",
                                   "QUILLO_TODAY=YYYY-MM-DD"});
        for (const std::string& text : tells) EXPECT_NE(run.out.find(text), std::string::npos) << asked << ": " << text;
    }
}

// The help speaks the first language of the user's that the host speaks, chosen as everywhere
// else; what a catalog does not hold, and every name the user types, stay English.
TEST(Help, SpeaksTheUsersLanguage) {
    const std::string japaneseDefaults = testing::TempDir() + "help-defaults.json";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before any run reads it.
    std::ofstream(japaneseDefaults) << R"({"AppleLanguages": ["ja"]})";
    // The rows set the sources of the language against each other. --lang en wins over a settings
    // file that says ja, --lang fr falls back to English, and a list of fr and zh-Hant gives
    // Traditional Chinese. --lang is taken before the command as well as after --help. The last
    // row expects a Japanese heading beside an English description in the same help.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::vector<std::string> tells;
    } cases[] = {
        {{"--lang", "ja", "--help"}, {}, {"このヘルプを表示して終了します", "終了コード:", "  lyricsSources ", "--no-greetings"}},
        {{"find", "--help", "--lang", "zh-Hans"}, {}, {"用法:", "退出码:", "--source TEXT", "  MercuryURLBase "}},
        {{"--set", "AppleLanguages=[\"fr\",\"zh-Hant\"]", "follow", "--help"}, {}, {"退出碼:", "--player NAME"}},
        {{"--help"}, {"QUILLO_DEFAULTS=" + japaneseDefaults}, {"このヘルプを表示して終了します"}},
        {{"url", "--help"}, {"LANG=zh_TW.UTF-8"}, {"退出碼:", "SONG_PAGE_URL"}},
        {{"--lang", "en", "--help"}, {"QUILLO_DEFAULTS=" + japaneseDefaults}, {"Print this help message and exit", "Exit codes:"}},
        {{"--lang", "fr", "--help"}, {}, {"Print this help message and exit", "Exit codes:"}},
        {{"lrc", "--help", "--lang", "ja"}, {}, {"終了コード:", "The LRC files (UTF-8, UTF-16"}},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = QuilloProgram::run(c.arguments, c.environment);
        // Several rows begin with the same word, so the whole argument list is printed to tell
        // them apart.
        const std::string asked = testing::PrintToString(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << asked << run.err;
        for (const std::string& text : c.tells) EXPECT_NE(run.out.find(text), std::string::npos) << asked << ": " << text;
    }
}

}  // namespace
