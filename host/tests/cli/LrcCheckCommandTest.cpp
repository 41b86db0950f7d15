// `quillo lrc --check`: each item the parse loses, with its line and why, and exit 1 when
// anything is lost.
#include "QuilloProgram.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the check on small fixture files, each with one kind of loss or none, and compares the
// report and the exit code. A report line names the file, mostly the line number, and the reason;
// a file that loses nothing gets a count of lines read.
const std::string fixtures = platform::testing::sourcePath("shared/tests/data/").string();

TEST(LrcCheckCommand, TellsWhatTheParseLosesAndWhere) {
    const struct {
        std::vector<std::string> arguments;
        std::string output;  // on standard output
        // 0 means nothing was lost and 1 that an item was dropped or a text refused. With several
        // files one loss is enough: tag-run.lrc alone gives 0, but together with empty-tag.lrc it
        // gives 1. Combining --check with --json or --rectify is a usage error, 2.
        int exitCode;
    } cases[] = {
        {{"lrc", "--check", fixtures + "tag-run.lrc"}, "tag-run.lrc: 5 lines read, 0 items lost\n", 0},
        {{"lrc", "--check", fixtures + "bracket-inside-line.lrc"},
         "bracket-inside-line.lrc:6: dropped [la] world: \"[la]\", a tag that is no time\n", 1},
        {{"lrc", "--check", fixtures + "header-tag-after-line-break.lrc"},
         "header-tag-after-line-break.lrc:8: dropped [ar:x]Two: \"[ar:x]\", a tag that is no time\n", 1},
        {{"lrc", "--check", fixtures + "whole-seconds-then-fraction.lrc"},
         "a time with hundredths where the first tag has whole seconds", 1},
        {{"lrc", "--check", fixtures + "empty-tag.lrc"}, "empty-tag.lrc:7: the parse ends at []: an empty tag", 1},
        {{"lrc", "--check", fixtures + "broken-tag-run.lrc"},
         "broken-tag-run.lrc:7: refused at [ar:x]Two: a run of time tags goes on with \"[ar:x]\"", 1},
        {{"lrc", "--check", fixtures + "eight-brackets.lrc"}, "eight-brackets.lrc: refused: fewer than nine", 1},
        {{"lrc", "--check", fixtures + "tag-run.lrc", fixtures + "empty-tag.lrc"},
         "tag-run.lrc: 5 lines read, 0 items lost\n", 1},
        {{"lrc", "--check", "--offset", "-2", fixtures + "negative-offset.lrc"}, "4 lines read, 0 items lost", 0},
        {{"lrc", "--check", "--json", fixtures + "tag-run.lrc"}, "", 2},
        {{"lrc", "--check", "--rectify", fixtures + "tag-run.lrc"}, "", 2},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The joined arguments label a failure, since the cases differ only in them.
        for (const auto& argument : c.arguments) shown += argument + " ";
        const QuilloProgram run = QuilloProgram::run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << run.err;
        // The text may stand anywhere in the output, so a case can give only the telling part of a
        // message and need not repeat the rest of the report.
        EXPECT_NE(run.out.find(c.output), std::string::npos) << shown << "\n" << run.out;
    }
}

}  // namespace
