// `quillo lrc --play` on a pseudo-terminal: the styles the terminal asks for, the footer, the
// last line kept for its time, and Ctrl-Z then fg.
#include "QuilloProgram.h"

#include "TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::Not;

// Plays short songs through the command and judges it by the bytes the pseudo-terminal received
// and the state it was left in. Each test writes its song with the fixture, chooses an
// environment, arguments or a suspend point, and then searches the recorded output for text and
// escape sequences.
constexpr const char* kHeader = "[ti:a][ar:b][al:c][by:d][re:e][ve:f]\n";  // with three lines, nine "["
constexpr const char* kHighlighted = "\x1b[1;7m";

class LrcPlay : public testing::Test {
protected:
    // The file name is fixed, so a second call in one test would replace the first song. The
    // unnamed stream is destroyed at the end of its statement, which closes the file before its
    // path is handed out.
    std::string song(const std::string& lines) const {
        const auto path = folder.path() / "song.lrc";
        std::ofstream(path) << kHeader << lines;
        return path.string();
    }
    platform::testing::TemporaryFolder folder{"quillo-lrc-play"};
};

TEST_F(LrcPlay, EachTerminalStyleGetsItsOwnText) {
    // The empty line at 0.30 s must leave no trace: the dimmed preview joins one and two directly,
    // and the dumb terminal gets no blank row between zero and one.
    const std::string path = song("[00:00.00]zero\n[00:00.30]\n[00:00.60]one\n[00:00.90]two\n");
    const struct {
        const char* name;
        std::vector<std::string> environment;
        std::vector<std::string> has;
        std::vector<std::string> lacks;
    } cases[] = {
        {"styled", {"TERM=xterm"},
         {"\x1b[1;7mzero\x1b[0m", "\x1b[2mone \u00B7 two\x1b[0m", "Ctrl-C quits, Ctrl-Z suspends", "\x1b[?25l"},
         {"> zero"}},
        {"NO_COLOR", {"TERM=xterm", "NO_COLOR=1"},
         {"> zero", "  one \u00B7 two", "Ctrl-C quits, Ctrl-Z suspends", "\x1b[?25l"}, {kHighlighted, "\x1b[2m"}},
        {"NO_COLOR empty is no request", {"TERM=xterm", "NO_COLOR="}, {"\x1b[1;7mzero"}, {"> zero"}},
        {"TERM=dumb", {"TERM=dumb"}, {"zero\r\none\r\ntwo\r\n"}, {"\x1b", "Ctrl-C"}},
    };
    for (const auto& c : cases) {
        QuilloProgram::OnTerminal terminal;
        terminal.environment = c.environment;
        const QuilloProgram run = QuilloProgram::onTerminal({"lrc", "--play", path}, terminal);
        EXPECT_EQ(run.exitCode, 0) << c.name << run.out;
        for (const auto& text : c.has) EXPECT_THAT(run.out, HasSubstr(text)) << c.name;
        // For TERM=dumb the bare \x1b rules out every escape sequence, cursor control included,
        // while NO_COLOR forbids only the highlight and the dimming.
        for (const auto& text : c.lacks) EXPECT_THAT(run.out, Not(HasSubstr(text))) << c.name;
        EXPECT_TRUE(run.echoRestored) << c.name;
    }
}

TEST_F(LrcPlay, WordTimedLinesAreShownWithoutTheirTags) {
    // The first line has no tag after its last word and the second ends with one; both forms must
    // vanish.
    const std::string path = song("[00:00.00]<00:00.00>Paper <00:00.30>boats\n[00:00.60]<00:00.60>and <00:00.80>willows<00:01.00>\n"
                                  "[00:01.00]end\n");
    for (const char* term : {"TERM=xterm", "TERM=dumb"}) {
        QuilloProgram::OnTerminal terminal;
        terminal.environment = {term};
        const QuilloProgram run = QuilloProgram::onTerminal({"lrc", "--play", path}, terminal);
        EXPECT_EQ(run.exitCode, 0) << term << run.out;
        EXPECT_THAT(run.out, HasSubstr("Paper boats")) << term;
        EXPECT_THAT(run.out, HasSubstr("and willows")) << term;
        EXPECT_THAT(run.out, Not(HasSubstr("<00:"))) << term;
    }
}

TEST_F(LrcPlay, TheFooterTellsWhereShowingStops) {
    // In the first case showing stops at 4 + 2 = 6 s, in the second at 10 - 1 = 9 s. Starting at
    // 5.7 or 8.7 leaves 0.3 s to play, and the footer drops the fraction: 00:05 and 00:08.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string footer;
    } cases[] = {
        // Lines 2 s apart: the last one stays 2 s more.
        {"the mean pause", {"--from", "5.7"}, "00:05 / 00:06  Ctrl-C quits"},
        {"one second before the duration", {"--from", "8.7", "--duration", "10"}, "00:08 / 00:09  Ctrl-C quits"},
    };
    const std::string path = song("[00:00.00]zero\n[00:02.00]one\n[00:04.00]two\n");
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"lrc", "--play", path};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const QuilloProgram run = QuilloProgram::onTerminal(arguments, QuilloProgram::OnTerminal{});
        EXPECT_EQ(run.exitCode, 0) << c.name << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.footer)) << c.name;
        EXPECT_THAT(run.out, HasSubstr("\x1b[1;7mtwo\x1b[0m")) << c.name << ": the last line is shown";
    }
}

TEST_F(LrcPlay, CtrlZGivesTheTerminalBackAndFgDrawsTheViewAgain) {
    const std::string path = song("[00:00.00]zero\n[00:01.00]one\n[00:01.50]two\n");
    QuilloProgram::OnTerminal terminal;
    terminal.suspendAt = kHighlighted;
    const QuilloProgram run = QuilloProgram::onTerminal({"lrc", "--play", path}, terminal);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(run.stopped) << run.out;
    // substr throws for npos, so a run that was not continued must end the test here.
    ASSERT_NE(run.continuedAt, std::string::npos) << run.out;
    // The drawing before the stop already holds the highlight, so only output after the
    // continuation counts. Searching on from the hidden cursor checks the order as well.
    const std::string after = run.out.substr(run.continuedAt);
    const size_t hidden = after.find("\x1b[?25l");
    ASSERT_NE(hidden, std::string::npos) << "the terminal taken again: " << after;
    EXPECT_NE(after.find(kHighlighted, hidden), std::string::npos) << "drawn again: " << after;
    EXPECT_TRUE(run.echoRestored);
}

}  // namespace
