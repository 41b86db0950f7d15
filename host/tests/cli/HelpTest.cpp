// What `quillo --help` and each command's --help tell a user.
#include "QuilloProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the main help and the help of six subcommands and looks for the texts a user needs in each.
// The table lists what is particular to a command, such as the settings it reads; the loop adds
// what they must all tell, namely the exit codes and the environment variables. The texts are
// searched for one by one, so their order and the wording between them are free.
TEST(Help, EveryHelpTellsTheExitCodesTheEnvironmentAndTheSettings) {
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
        const std::string& asked = c.arguments.front();
        EXPECT_EQ(run.exitCode, 0) << asked << run.err;
        std::vector<std::string> tells = c.tells;
        // The line breaks and indents are part of the check: code 0 must come directly under the
        // heading, and code 2 must begin a line of its own.
        tells.insert(tells.end(), {"Exit codes:\n  0 ", "\n  2 ", "QUILLO_DEFAULTS=FILE", "XDG_CONFIG_HOME=DIR",
                                   "QUILLO_TODAY=YYYY-MM-DD"});
        for (const std::string& text : tells) EXPECT_NE(run.out.find(text), std::string::npos) << asked << ": " << text;
    }
}

}  // namespace
