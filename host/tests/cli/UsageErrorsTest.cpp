// Usage errors as a user meets them: each says what was wrong, where to read more, and ends the
// run with exit code 2; asking for help is no error.
#include "QuilloProgram.h"

#include "sample-site/SampleSite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tables of command lines are run against the built programs, and each row pins an exit code and a
// piece of the text shown with it. A Case holds one row; expectAll starts a fresh process per row
// and compares the two. The last test passes Options that name the sample site's executable, so
// the same check covers a second program.
struct Case {
    std::vector<std::string> arguments;
    std::string message;  // on standard error, or on standard output for exit code 0
    int exitCode;
};

void expectAll(const std::vector<Case>& cases, const QuilloProgram::Options& options = {}) {
    for (const Case& c : cases) {
        const QuilloProgram run = QuilloProgram::run(c.arguments, options);
        // The stream follows the expected code, not the real one: help and version texts (0)
        // belong on standard output, errors (1 or 2) on standard error. A run that ends with
        // another code may therefore fail the text check too.
        const std::string& shown = c.exitCode == 0 ? run.out : run.err;
        std::string line;
        for (const auto& argument : c.arguments) line += argument + " ";
        EXPECT_EQ(run.exitCode, c.exitCode) << line << run.err;
        EXPECT_NE(shown.find(c.message), std::string::npos) << line << "\n" << shown;
    }
}

// Options before the command must not be mistaken for it: after --lang en, 'plugin' is still the
// word that gets the hint. In the first xyzzy row the line break right after the name shows that
// no suggestion is made. The row without arguments still passes --no-greetings, which run puts in
// front.
TEST(UsageErrors, ACommandLineNamingNoCommandSaysWhichOneWasMeant) {
    expectAll({
        {{"lcr", "song.lrc"},                        "quillo: unknown command 'lcr'; did you mean 'lrc'?", 2},
        {{"chart"},                                  "did you mean 'charts'?", 2},
        {{"--lang", "en", "plugin"},                 "did you mean 'plugins'?", 2},
        {{"--set", "birthday=01-01", "fnd", "a", "b"}, "did you mean 'find'?", 2},
        {{"xyzzy"},                                  "quillo: unknown command 'xyzzy'\nRun 'quillo --help'", 2},
        {{"help", "xyzzy"},                          "quillo: unknown command 'xyzzy'", 2},
        {{},                                         "Run 'quillo --help'", 2},
    });
}

TEST(UsageErrors, HelpCommandShowsTheHelpOfTheCommandNamed) {
    expectAll({
        {{"help"},                    "Usage: quillo [OPTIONS] SUBCOMMAND", 0},
        {{"--help"},                  "quillo help COMMAND", 0},
        {{"help", "lrc"},             "Usage: quillo lrc [OPTIONS] FILE...", 0},
        {{"help", "find"},            "Usage: quillo find [OPTIONS] TITLE [ARTIST]", 0},
        {{"--lang", "en", "help", "url"}, "Usage: quillo url", 0},
    });
}

// An error in an option standing before plugins is still answered with the help of plugins. The
// --play row with one file fails because run gives the program a pipe as standard output, not a
// terminal.
TEST(UsageErrors, AnErrorInsideACommandPointsToThatCommandsHelp) {
    expectAll({
        {{"lrc", "--bogus", "a.lrc"},          "Run 'quillo lrc --help'", 2},
        {{"lrc"},                              "Run 'quillo lrc --help'", 2},
        {{"find", "a", "b", "c", "d"},          "Run 'quillo find --help'", 2},
        {{"charts", "--timeout", "soon"},      "Run 'quillo charts --help'", 2},
        {{"url"},                              "Run 'quillo url --help'", 2},
        {{"--set", "nokey", "plugins"},        "Run 'quillo plugins --help'", 2},
        {{"--bogus", "plugins"},               "Run 'quillo plugins --help'", 2},
        {{"lrc", "--duration", "-1", "a.lrc"}, "a song lasts no less than 0 seconds, got '-1'", 2},
        {{"lrc", "--duration", "-0.01", "a.lrc"}, "Run 'quillo lrc --help'", 2},
        {{"find", "", "陈默"},                 "TITLE is empty", 2},
        {{"find", " \t", "陈默"},              "TITLE is empty", 2},
        {{"lrc", "--play", "a.lrc", "b.lrc"},  "--play shows one FILE at a time\nRun 'quillo lrc --help'", 2},
        {{"lrc", "--play", "a.lrc"},           "needs a terminal on standard output\nRun 'quillo lrc --help'", 2},
        {{"lrc", "--rectify", "-"},            "cannot rewrite standard input (-)\nRun 'quillo lrc --help'", 2},
        {{"charts", "--artwork-dir", "/dev/null"}, "is not a folder\nRun 'quillo charts --help'", 2},
    });
}

TEST(UsageErrors, TheSampleSiteAnswersWithTheSameExitCodes) {
    sample_site::SampleSite busy;
    // The last row needs a port that is really taken, so nothing is run unless this site has
    // started.
    ASSERT_TRUE(busy.start(0));
    QuilloProgram::Options site;
    // With an executable set, commandLine passes the arguments alone, without --no-greetings.
    site.executable = QuilloProgram::sampleSiteExecutable;
    expectAll({
        {{"--version"},                             "quillo-sample-site ", 0},
        {{"--help"},                                "Exit codes:", 0},
        {{"--bogus"},                               "Run 'quillo-sample-site --help'", 2},
        {{"--port", "70000"},                       "quillo-sample-site: --port", 2},
        {{"--port", std::to_string(busy.port())},   "cannot listen on 127.0.0.1:" + std::to_string(busy.port()), 1},
    }, site);
    // Only after expectAll has returned: the site must hold its port while the last row tries to
    // listen on it.
    busy.stop();
}

}  // namespace
