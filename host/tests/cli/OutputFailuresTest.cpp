// When what quillo prints cannot go anywhere, or its memory runs out: a message and exit 1 for
// a full disk and for memory, and a quiet end for a reader that has gone, as any filter ends.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string sample = platform::testing::sourcePath("samples/lrc/sample.lrc");

TEST(OutputFailures, AFullDiskIsToldAndFails) {
    const std::vector<std::vector<std::string>> commands = {
        {"lrc", sample},
        {"lrc", "--json", sample, sample},
        {"plugins"},
    };
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments[0] + (arguments.size() > 2 ? " " + arguments[1] : ""));
        QuilloProgram::Options options;
        options.outputFile = "/dev/full";
        const QuilloProgram run = QuilloProgram::run(arguments, options);
        EXPECT_EQ(run.exitCode, 1);
        // Only the leak checker of a sanitized build may say more.
        EXPECT_EQ(run.err.rfind("quillo: cannot write to standard output: No space left on device\n", 0), 0u) << run.err;
    }
}

TEST(OutputFailures, AReaderThatHasGoneEndsItQuietly) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as usual");
        QuilloProgram::Options options;
        options.outputReaderGone = true;
        options.pipeSignalIgnored = ignored;
        const QuilloProgram run = QuilloProgram::run({"lrc", sample}, options);
        EXPECT_EQ(run.exitCode, 128 + SIGPIPE);
        EXPECT_EQ(run.err.find("quillo"), std::string::npos) << run.err;
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUILLO_SANITIZED 1
#endif
#endif

// A lyrics file within the bound whose lines take more memory than the process may have.
TEST(OutputFailures, OutOfMemoryIsToldAndFails) {
#ifdef QUILLO_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address space limit";
#endif
    platform::testing::TemporaryFolder temporary("quillo-memory");
    {
        std::ofstream file(temporary / "many-lines.lrc");
        file << "[a][b][c][d][e][f][g][h]\n";
        for (int line = 0; line < 1'300'000; ++line) file << "[00:" << (10 + line % 50) << ".00]x\n";
    }
    QuilloProgram::Options options;
    options.memoryLimit = rlim_t{128} << 20;
    const QuilloProgram small = QuilloProgram::run({"lrc", sample}, options);
    ASSERT_EQ(small.exitCode, 0) << "the limit leaves room for a song: " << small.err;
    const QuilloProgram run = QuilloProgram::run({"lrc", (temporary / "many-lines.lrc").string()}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quillo: out of memory\n");
}

}  // namespace
