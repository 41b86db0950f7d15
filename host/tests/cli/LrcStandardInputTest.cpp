// `quillo lrc -`: lyrics read from standard input, as from a pipe.
#include "QuilloProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const std::string header = "[a][b][c][d][e][f][g][h]";  // with one time tag, enough "[" for lyrics

// Hands `input` to the program as its standard input; the arguments must name the command
// themselves, "-" included.
QuilloProgram piped(const std::string& input, const std::vector<std::string>& arguments) {
    QuilloProgram::Options options;
    options.input = input;
    return QuilloProgram::run(arguments, options);
}

// The same two characters in three encodings, so all cases expect one output: UTF-8 however the
// input was encoded.
TEST(LrcStandardInput, ReadsTheTextInEveryEncodingAFileMayHave) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", header + "[00:01.00]\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"GB18030", header + "[00:01.00]\xC4\xE3\xBA\xC3"},
        {"UTF-16LE", [] {
             std::string bytes = "\xFF\xFE";
             // Low byte first, as the mark FF FE announces; the two characters U+4F60 and U+597D
             // follow in the same order.
             for (char c : header + "[00:01.00]") bytes += std::string{c, '\0'};
             return bytes + "\x60\x4F\x7D\x59";
         }()},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = piped(c.bytes, {"lrc", "-"});
        EXPECT_EQ(run.exitCode, 0) << c.name << run.err;
        EXPECT_EQ(run.out, "[00:01.00] 你好\n") << c.name;
    }
}

TEST(LrcStandardInput, IsNamedAsStandardInputBesideFiles) {
    // The process number in the name keeps test programs running side by side from sharing the
    // file.
    const fs::path file = fs::temp_directory_path() / ("quillo-stdin-" + std::to_string(::getpid()) + ".lrc");
    std::ofstream(file) << header << "[00:02.00]from the file";
    const QuilloProgram run =
        piped(header + "[00:01.00]from the pipe", {"lrc", file.string(), "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With more than one input each gets a heading, and an empty line parts them. They come in the
    // order of the arguments, with "-" in its own place.
    EXPECT_EQ(run.out, "==> " + file.string() + " <==\n[00:02.00] from the file\n\n"
                       "==> standard input <==\n[00:01.00] from the pipe\n");

    // The one "[" is too few. The file beside it is good, yet one refused input is enough for exit
    // 1.
    const QuilloProgram refused = piped("[00:01.00]too few brackets", {"lrc", file.string(), "-"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("quillo lrc: standard input: not read as lyrics: fewer than nine"));
    fs::remove(file);
}

TEST(LrcStandardInput, JsonHoldsTheTextRead) {
    const QuilloProgram run = piped(header + "[00:01.00]piped", {"lrc", "--json", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The text is the input as it came, header tags included, not the list of lines printed
    // without --json.
    EXPECT_EQ(nlohmann::json::parse(run.out)["text"], header + "[00:01.00]piped");
}

// Exit 2 is for a request that cannot be carried out or bytes that cannot be decoded: the mark FF
// FE followed by one byte is half a UTF-16 unit. Empty input decodes but has no "[", so it is
// refused as lyrics with exit 1. Nothing goes to standard output in any case.
TEST(LrcStandardInput, ExitCodes) {
    const struct {
        std::string input;
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {header + "[00:01.00]x", {"lrc", "--rectify", "-"}, 2, "--rectify cannot rewrite standard input"},
        {"\xFF\xFE\xFF", {"lrc", "-"}, 2, "cannot decode standard input"},
        {"", {"lrc", "-"}, 1, "standard input: not read as lyrics: fewer than nine"},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = piped(c.input, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(run.out, "") << c.message;
    }
}

}  // namespace
