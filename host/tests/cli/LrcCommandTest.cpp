// `quillo lrc` as a user runs it: the built binary, its output and its exit codes.
#include "QuilloProgram.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the built program on the sample, on fixtures and on files written by the test, and checks
// standard output, standard error and the exit code separately. The fixture gives each test a
// folder for the files it makes through file(), whose result is passed on as an argument. Together
// the tests cover the printed lines, the JSON document, the exit codes, the encodings and the
// treatment of control characters.
class LrcCommand : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process use the same path in turn, which works because TearDown removes it.
        directory_ = fs::temp_directory_path() / ("quillo-lrc-test-" + std::to_string(::getpid()));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string file(const std::string& name, const std::string& bytes) const {
        const fs::path path = directory_ / name;
        // Binary mode writes the bytes as given, which the encoding tests depend on. The stream is
        // a temporary, so the file is closed before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path directory_;
};

const std::string sample = platform::testing::sourcePath("samples/lrc/sample.lrc");
const std::string fixtures = platform::testing::sourcePath("shared/tests/data/");

TEST_F(LrcCommand, PrintsTheActiveLinesWithTheOffsetTag) {
    const QuilloProgram run = QuilloProgram::run({"lrc", sample});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(all[0], "[00:01.25] Lanterns on the River");  // [offset:250]
    // One of the two spaces separates the clock from the text; the other is the text of the blank
    // line itself.
    EXPECT_EQ(all[1], "[00:04.75]  ");                      // a blank line is one space
    EXPECT_EQ(all[3], "[00:11.05] 雨落在江边的石阶上");
    EXPECT_EQ(all[14], "[01:05.25] Lanterns on the river, carry me home");  // from the tag run
    EXPECT_EQ(all[24], "[02:00.25] Lanterns on the river");
}

TEST_F(LrcCommand, JsonHoldsTheWholeDocument) {
    const QuilloProgram run = QuilloProgram::run({"lrc", "--json", "--offset", "-1.5", fixtures + "whole-seconds.lrc"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto document = nlohmann::ordered_json::parse(run.out);
    // The document is parsed as ordered_json so that the keys keep the order of the output; a
    // plain json object would sort them and hide a change of order.
    std::vector<std::string> keys;
    for (const auto& item : document.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "parsed", "state", "stateKey", "stateReason", "offset", "text", "lines",
                                               "noSpaceLines", "queries"}));
    EXPECT_EQ(document["parsed"], true);
    EXPECT_EQ(document["state"], 0);
    EXPECT_EQ(document["stateKey"], "lyrics.statue.ok");
    EXPECT_EQ(document["offset"], -1.5);
    // The text keeps the time 12.00 although an offset was given: --offset moves the entries in
    // "lines" and not the tags in "text".
    EXPECT_NE(document["text"].get<std::string>().find("[00:12.00]Twelve"), std::string::npos);  // the rewrite
    ASSERT_EQ(document["lines"].size(), 4u);
    // 12 seconds with an offset of -1.5 is 10.5, and the clock shows the same moment as 00:10.50.
    EXPECT_EQ(document["lines"][0], (nlohmann::ordered_json{{"time", 10.5}, {"clock", "00:10.50"}, {"text", "Twelve"}}));
    ASSERT_EQ(document["noSpaceLines"].size(), 5u);
    // This list opens with a blank line at the clock zero, which is why it has five entries where
    // "lines" has four.
    EXPECT_EQ(document["noSpaceLines"][0], (nlohmann::ordered_json{{"time", 0.0}, {"clock", "00:00.00"}, {"text", " "}}));
}

TEST_F(LrcCommand, JsonOfARefusedText) {
    const QuilloProgram run = QuilloProgram::run({"lrc", "--json", fixtures + "broken-tag-run.lrc"});
    // A refused text still gives a complete JSON document, so a reader of the output can learn the
    // reason from it; the exit code and standard error tell of the refusal as well.
    EXPECT_EQ(run.exitCode, 1);
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["parsed"], false);
    EXPECT_EQ(document["state"], 5);
    EXPECT_EQ(document["stateKey"], "lyrics.statue.invalid.time.format");
    EXPECT_NE(document["stateReason"].get<std::string>().find("a run of time tags holds a tag that is no time"),
              std::string::npos);
    EXPECT_NE(run.err.find("broken-tag-run.lrc: not read as lyrics: a run of time tags"), std::string::npos) << run.err;
    // The list is present and empty, so a reader can go through it without first asking whether
    // the text was parsed.
    EXPECT_EQ(document["lines"], nlohmann::json::array());
}

TEST_F(LrcCommand, JsonOfSeveralFilesNamesEachAndRoundsTheSecondsToTheClock) {
    // 1.6 + 0.1 is 1.7000000000000002 in binary floating point.
    const std::string path = file("tenths.lrc", "[a][b][c][d][e][f][g][h][00:01.60]one\n[00:03.30]two\n");
    const QuilloProgram run = QuilloProgram::run({"lrc", "--json", "--offset", "0.1", sample, path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto documents = nlohmann::json::parse(run.out);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]["file"], sample);
    EXPECT_EQ(documents[1]["file"], path);
    // The raw output is searched, because the digits a number was printed with can no longer be
    // seen once it is parsed. The second line's 3.30 plus 0.1 must likewise appear as 3.4.
    EXPECT_NE(run.out.find("\"time\": 1.7,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"time\": 3.4,"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("0000000"), std::string::npos) << run.out;
}

TEST_F(LrcCommand, ExitCodes) {
    // 0 is success, 1 a file that was read but is not taken for lyrics, and 2 a usage error or a
    // file that cannot be read. The third case gives --set after the file, so the program's own
    // options are accepted behind the subcommand too.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* errorHas;  // none: nothing at all on standard error
    } cases[] = {
        {{"lrc", sample}, 0, nullptr},
        {{"lrc", "--offset=-1.5", sample}, 0, nullptr},
        {{"--lang", "en", "lrc", sample, "--set", "birthday=\"01-01\""}, 0, nullptr},
        {{"lrc", fixtures + "eight-brackets.lrc"}, 1,
         "eight-brackets.lrc: not read as lyrics: fewer than nine \"[\" marks, so it is not taken for LRC text"},
        {{"lrc", fixtures + "invalid-time-format.lrc"}, 1,
         "invalid-time-format.lrc: not read as lyrics: the first time tag is a time in neither form"},
        {{"lrc", fixtures + "broken-tag-run.lrc"}, 1, "broken-tag-run.lrc: not read as lyrics: a run of time tags"},
        {{"lrc", fixtures + "no-such-file.lrc"}, 2, "cannot open"},
        {{"lrc", fixtures}, 2, "cannot read"},
        {{"lrc"}, 2, "FILE is required"},
        {{"lrc", "--offset", "soon", sample}, 2, "expected a number of seconds"},
        {{"lrc", "--offset", "inf", sample}, 2, "expected a number of seconds"},
        {{"lrc", "--bogus", sample}, 2, "--bogus"},
        {{"--set", "novalue", "lrc", sample}, 2, "expected KEY=VALUE"},
        {{"--defaults", fixtures + "none.json", "lrc", sample}, 2, "cannot read"},
        {{}, 2, "A subcommand is required"},
        {{"--help"}, 0, nullptr},
        {{"lrc", "--help"}, 0, nullptr},
        {{"--version"}, 0, nullptr},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments) shown += argument + " ";
        const QuilloProgram run = QuilloProgram::run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << run.err;
        // Where no message is expected, standard error must be entirely empty, so a stray warning
        // fails the case even if the exit code is right.
        if (c.errorHas) {
            EXPECT_NE(run.err.find(c.errorHas), std::string::npos) << shown << run.err;
        } else {
            EXPECT_EQ(run.err, "") << shown;
        }
    }
}

TEST_F(LrcCommand, ReadsTheEncodingsItFinds) {
    // "[00:01.00]你好" after nine header tags, in each encoding.
    const std::string header = "[a][b][c][d][e][f][g][h]";
    // The header's eight brackets and the one of the time tag make nine, the fewest with which a
    // text is taken for LRC. Without the header these files would be refused before their encoding
    // mattered.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8.lrc", header + "[00:01.00]\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"utf8-bom.lrc", "\xEF\xBB\xBF" + header + "[00:01.00]\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"gb18030.lrc", header + "[00:01.00]\xC4\xE3\xBA\xC3"},
        {"utf16le.lrc", [&] {
             std::string bytes = "\xFF\xFE";
             // Each ASCII character becomes two bytes with the low one first, so "[" is 5B 00. The
             // two-character string is built from a list because a literal with a zero byte would
             // end there.
             for (char c : header + "[00:01.00]") bytes += std::string{c, '\0'};
             return bytes + "\x60\x4F\x7D\x59";
         }()},
        {"utf16be.lrc", [&] {
             std::string bytes = "\xFE\xFF";
             // Here the high byte comes first, so "[" is 00 5B, matching the byte order mark
             // above.
             for (char c : header + "[00:01.00]") bytes += std::string{'\0', c};
             return bytes + "\x4F\x60\x59\x7D";
         }()},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = QuilloProgram::run({"lrc", file(c.name, c.bytes)});
        EXPECT_EQ(run.exitCode, 0) << c.name << run.err;
        // The output is the same UTF-8 text for all the encodings, and no byte order mark is left
        // in it.
        EXPECT_EQ(run.out, "[00:01.00] 你好\n") << c.name;
    }
}

TEST_F(LrcCommand, ControlCharactersInTheLinesReachNoTerminal) {
    // A window title set, then the line-drawing character set chosen, then a C1 CSI.
    const std::string line = "a\x1b]0;owned\x07" "b\x1b(0\xC2\x9B" "c";
    const std::string path = file("escapes.lrc", "[a][b][c][d][e][f][g][h][00:01.00]" + line + "\n");

    const QuilloProgram text = QuilloProgram::run({"lrc", path});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // Each control character is shown as one space: the two escapes, the bell and the C1
    // character, which takes two bytes in UTF-8. What followed them stays as plain text, so
    // "]0;owned" is readable but no longer a command to the terminal.
    EXPECT_EQ(text.out, "[00:01.00] a ]0;owned b (0 c\n");

    const QuilloProgram json = QuilloProgram::run({"lrc", "--json", path});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out)["lines"][0]["text"], line);  // JSON escapes them itself
}

TEST_F(LrcCommand, UndecodableFileIsAUsageError) {
    // The second text is UTF-16 with the low byte first and ends in half of a surrogate pair. Its
    // length is given as 8 because it contains zero bytes, at which a string made from the literal
    // alone would stop.
    for (const std::string& bytes : {std::string("[a][b][c][d][e][f][g][h][00:01.00]\x80\x80\xFF"),
                                     std::string("\xFF\xFE[\0a\0\0\xD8", 8)}) {
        const QuilloProgram run = QuilloProgram::run({"lrc", file("bad.lrc", bytes)});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("cannot decode"), std::string::npos) << run.err;
        // The file is decoded before anything is printed, so a failure leaves no partial lines on
        // standard output.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
