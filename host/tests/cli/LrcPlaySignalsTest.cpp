// `quillo lrc --play` on a pseudo-terminal, ended by a signal while it plays: whatever the
// signal, the terminal is given back (echo, line editing, the cursor) and the program ends as
// the signal says.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

namespace {

TEST(LrcPlaySignals, EverySignalThatEndsItGivesTheTerminalBackAndEndsItAsThatSignal) {
    platform::testing::TemporaryFolder temporary{"quillo-play-signals"};
    const std::string path = (temporary.path() / "song.lrc").string();
    std::ofstream(path) << "[ti:a][ar:b][al:c][by:d][re:e]\n[00:00.00]zero\n[00:00.20]one\n[00:00.40]two\n[10:00.00]end\n";
    const int signals[] = {SIGINT,  SIGTERM,   SIGQUIT, SIGHUP,  SIGPIPE, SIGUSR1, SIGUSR2,
                           SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGABRT};
    for (const int signal : signals) {
        QuilloProgram::OnTerminal options;
        options.interruptAt = "\x1b[1;7m";  // the second frame comes with "one"
        options.interruptWith = signal;
        const QuilloProgram run = QuilloProgram::onTerminal({"lrc", "--play", path}, options);
        const std::string name = strsignal(signal);
        EXPECT_EQ(run.exitCode, 128 + signal) << name << "\n" << run.out;
        EXPECT_TRUE(run.echoRestored) << name;
        EXPECT_TRUE(run.lineEditingRestored) << name;
        const size_t hidden = run.out.rfind("\x1b[?25l");
        ASSERT_NE(hidden, std::string::npos) << name << "\n" << run.out;
        EXPECT_NE(run.out.find("\x1b[?25h", hidden), std::string::npos) << name << ": cursor shown again\n" << run.out;
    }
}

}  // namespace
