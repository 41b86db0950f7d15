// `quillo lrc` with the layout queries, the offset written back and the terminal view, run as
// the program itself (on a pseudo-terminal where the view needs one).
#include "QuilloProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Thirteen "[" in all, well over the nine a text needs to be read as lyrics. The blank line at 26
// s and the 58 s pause between 32 s and 90 s are there for the layout queries, and the offset tag
// of -100 gives --rectify something to replace. Changing a time here changes the intervals
// expected in JsonCarriesTheQueries.
constexpr const char* song =
    "[ti:Song]\n[ar:Someone]\n[offset:-100]\n"
    "[00:01.00]one\n[00:04.00]two\n[00:12.00]three\n[00:24.00]four\n[00:26.00]\n"
    "[00:28.00]six\n[00:30.00]seven\n[00:32.00]eight\n[01:30.00]nine\n[01:32.00]ten ten ten\n";

std::string contents(const fs::path& file) { return platform::testing::TemporaryFolder::contents(file); }

// Each test gets a fixture of its own and so a fresh folder, which the tests count on when they
// check that nothing but song.lrc lies in it. Both ways of running the program build their
// arguments with lrc(); quillo() runs it without a terminal, onTerminal() on a pseudo-terminal.
class LrcLayoutCommand : public ::testing::Test {
protected:
    // Writes the bytes exactly as given: binary mode keeps each CR LF, and the length of the
    // std::string keeps the zero bytes of UTF-16 texts. A second call with the same name replaces
    // the file, so the cases of one test can share a path.
    std::string file(const char* name, const std::string& bytes, fs::perms mode = fs::perms(0644)) const {
        const fs::path path = folder / name;
        // The unnamed stream is destroyed at the end of this statement, so the bytes are on file
        // before the mode is set and before any program opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        // Set outright because the mode of a newly created file depends on the umask of whoever
        // runs the tests.
        fs::permissions(path, mode);
        return path.string();
    }

    // Runs `quillo lrc ARGUMENTS`; a size limit on the files it writes stands in for a full disk.
    static QuilloProgram quillo(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = RLIM_INFINITY) {
        QuilloProgram::Options options;
        options.fileSizeLimit = fileSizeLimit;
        return QuilloProgram::run(lrc(arguments), options);
    }

    // Runs `quillo lrc ARGUMENTS` on a terminal 60 columns wide; with `interrupt`, sends SIGINT
    // once the view has drawn a line twice.
    static QuilloProgram onTerminal(const std::vector<std::string>& arguments, bool interrupt = false) {
        // The escape sequence for bold and reversed text, which the view puts before the current
        // line. Without `interrupt` no text to wait for is passed, and the program runs to its own
        // end.
        const std::optional<std::string> highlighted = "\x1b[1;7m";
        return QuilloProgram::onTerminal(lrc(arguments), 60, interrupt ? highlighted : std::nullopt);
    }

    // Takes the list by value, so putting the command name in front leaves the caller's list as it
    // was.
    static std::vector<std::string> lrc(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "lrc");
        return arguments;
    }

    // Must stay above `folder`: members are initialised in the order they are declared, and
    // `folder` refers to the path held in here.
    platform::testing::TemporaryFolder temporary{"quillo-lrc-layout"};
    const fs::path& folder = temporary.path();
};

// The fonts pinned for the sizes below. DejaVu Sans has 2048 units to the em, ascender 1901
// and descender -483; it advances t by 803, e by 1260, n by 1298 and the space by 651.
const std::vector<std::string> pinnedFonts = {"--set", "lyricsFont=\"DejaVu Sans 24\"", "--set",
                                              "lyricsIdeoFont=\"WenQuanYi Micro Hei 24\""};
// "ten ten ten", each advance at 24 points set in 1/64 point: t 602, e 945, n 974, space 488.
constexpr float widestAt24 = (3 * (602 + 945 + 974) + 2 * 488) / 64.0f;
// Twice the line height of the Latin lines: 2 * 2384 * 24 / 2048.
constexpr float highestAt24 = 55.875f;

// The intervals are the differences between neighbouring times, with -1 for the last line, which
// has none after it: 4 - 1 = 3, 12 - 4 = 8, and so on. With --no-spaces a line at 0 s comes in
// front (1 - 0 = 1) and the blank at 26 s drops out, so 24 s to 28 s becomes 4. The total time is
// -1 without a duration and one second less than a given one: 240 - 1 = 239.
TEST_F(LrcLayoutCommand, JsonCarriesTheQueries) {
    const std::string path = file("song.lrc", song);
    const struct {
        const char* name;
        std::vector<std::string> options;
        uint32_t longestAfter;
        double totalTime;
        std::vector<double> intervals;
    } cases[] = {
        {"all lines", {}, 2, -1.0, {3, 8, 12, 2, 2, 2, 2, 58, 2, -1}},
        {"no spaces, with a duration", {"--no-spaces", "--duration", "240"}, 3, 239.0, {1, 3, 8, 12, 4, 2, 2, 58, 2, -1}},
    };
    for (const auto& c : cases) {
        // The fonts come first in every case: widestLine and highestLine are compared with numbers
        // worked out for these two fonts at 24 points, and any other font would change them.
        auto arguments = pinnedFonts;
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // --offset 0 takes the place of the song's own -100, so times are counted as they are
        // written.
        arguments.insert(arguments.end(), {"--json", "--offset", "0", path});
        const QuilloProgram run = quillo(arguments);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        const json queries = json::parse(run.out).at("queries");
        // The index expected is that of the 12 s pause between "three" and "four": 2 with all
        // lines, 3 once the line at 0 s is in front. The 58 s pause further on, index 7 in both
        // cases, is not the one reported.
        EXPECT_EQ(queries.at("indexBeforeLongestInterval"), c.longestAfter) << c.name;
        EXPECT_DOUBLE_EQ(queries.at("totalTime").get<double>(), c.totalTime) << c.name;
        EXPECT_EQ(queries.at("intervals").get<std::vector<double>>(), c.intervals) << c.name;
        // Three words of 602 + 945 + 974 = 2521 units and two spaces of 488 make 8539 units, or
        // about 133.4 points. The value is read back as float because the constant is one.
        EXPECT_FLOAT_EQ(queries.at("widestLine").get<float>(), widestAt24) << c.name;
        EXPECT_FLOAT_EQ(queries.at("highestLine").get<float>(), highestAt24) << c.name;
        EXPECT_EQ(queries.at("thickestLine"), queries.at("highestLine")) << c.name;
    }
}

TEST_F(LrcLayoutCommand, NoSpacesListsTheActiveLines) {
    const QuilloProgram run = quillo({"--no-spaces", "--offset", "0", file("song.lrc", song)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Takes what is printed before the line at 4 s, which is the added line at 0 s, whose text is
    // a single space, and then "one". If the line at 4 s were missing, find would give npos,
    // substr the whole output, and the comparison would fail.
    EXPECT_EQ(run.out.substr(0, run.out.find("[00:04.00]")), "[00:00.00]  \n[00:01.00] one\n");
    EXPECT_EQ(run.out.find("[00:26.00]"), std::string::npos) << "the blank line is not active";
}

TEST_F(LrcLayoutCommand, RectifyRewritesTheOffsetTagInTheFilesOwnEncoding) {
    const std::string gbTitle = "[ti:\xD4\xC2\xC1\xC1\xB4\xFA\xB1\xED\xCE\xD2\xB5\xC4\xD0\xC4]\r\n";  // GB18030
    const std::string gbLine = "[00:13.00]\xC4\xE3\xCE\xCA\xCE\xD2\xB0\xAE\xC4\xE3\xD3\xD0\xB6\xE0\xC9\xEE\r\n";
    std::string utf16;  // "[offset:7]" and a line, UTF-16LE after its mark
    // An ASCII character followed by a zero byte is its UTF-16LE form. The eight time tags and the
    // offset tag make exactly nine "[", so taking a line away would have the text refused.
    for (char c : std::string("[offset:7]\n[00:01.00]a\n[00:02.00]b\n[00:03.00]c\n[00:04.00]d\n[00:05.00]e\n[00:06.00]f\n[00:07.00]g\n[00:08.00]h\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    std::string utf16After;
    for (char c : std::string("[offset:-1500]\n[00:01.00]a\n[00:02.00]b\n[00:03.00]c\n[00:04.00]d\n[00:05.00]e\n[00:06.00]f\n[00:07.00]g\n[00:08.00]h\n")) {
        utf16After += c;
        utf16After += '\0';
    }
    // The song from its first time tag on, without title, artist and offset. Its ten time tags are
    // enough "[" by themselves, so cases can put any header before it or none.
    const std::string lines = std::string(song).substr(std::string(song).find("[00:01.00]"));
    // Shift_JIS with two IBM extension characters (EE E0, ED 95), which the encoding could also
    // write as FB FC and FA B1: the file keeps its own form.
    const std::string sjTitle = "[ti:\x96\xE9\x8B\xF3\x82\xCC\x89\xCC]\n[ar:a][al:b][by:c][re:d][ve:e]\n";
    // Three time tags, which with the six tags of sjTitle reach the nine "[" needed.
    const std::string sjLines =
        "[00:01.00]\x96\xE9\x8B\xF3\x82\xC9\x90\xAF\x82\xAA\x82\xD0\x82\xC6\x82\xC2\x8C\xF5\x82\xE9\n"
        "[00:05.00]\xEE\xE0\x8B\xB4\x82\xB3\x82\xF1\x82\xC6\xED\x95\x8E" "R\x82\xB3\x82\xF1\n"
        "[00:09.00]\x82\xDC\x82\xBD\x96\xBE\x93\xFA\n";
    // The literal is cut before "2" and "6" because a hex escape takes in every hex digit that
    // follows it. The bytes 95 32 82 36 are one character, two of them looking like ASCII digits.
    const std::string gbFourBytes = "[ti:\x95" "2\x82" "6\xD4\xC2\xC1\xC1]";  // U+20000 and two ideographs
    std::string utf16BE = "\xFE\xFF";  // a title of U+1F600, just before the tag, then the lines
    for (char c : std::string("[ti:")) utf16BE += std::string{'\0', c};
    // The length is given because the last byte is zero, and a string made from the bare literal
    // would end before it. The character takes two units, so a position counted in characters
    // would miss the tag behind it by one unit.
    utf16BE += std::string("\xD8\x3D\xDE\x00", 4);
    // Closes the title and adds the tag and the lines, high byte first. The texts before and after
    // share all but `rest`, so the offset is the one difference expected.
    const auto utf16BEWith = [&](const std::string& rest) {
        std::string bytes = utf16BE;
        for (char c : rest + "\n" + lines) bytes += std::string{'\0', c};
        return bytes;
    };
    const struct {
        const char* name;
        std::string before;
        std::vector<std::string> options;
        std::string after;
    } cases[] = {
        {"GB18030 stays GB18030", gbTitle + "[offset:-100]\r\n" + gbLine + lines, {"--offset", "0.25"},
         gbTitle + "[offset:250]\r\n" + gbLine + lines},
        {"GB18030 keeps its four-byte forms", gbFourBytes + "[offset:-100]\r\n" + lines, {"--offset", "0.25"},
         gbFourBytes + "[offset:250]\r\n" + lines},
        {"Shift_JIS keeps its IBM extensions", sjTitle + sjLines, {"--offset", "1.2"}, "[offset:1200]\n" + sjTitle + sjLines},
        {"the same with a tag of its own", sjTitle + "[offset:-100]\n" + sjLines, {"--offset", "0.25"},
         sjTitle + "[offset:250]\n" + sjLines},
        {"UTF-8 keeps its mark; a tag is added", "\xEF\xBB\xBF" + lines, {}, "\xEF\xBB\xBF[offset:0]\n" + lines},
        {"UTF-16BE with a pair of units before the tag", utf16BEWith("][offset:7]"), {"--offset", "-1.5"},
         utf16BEWith("][offset:-1500]")},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16, {"--offset", "-1.5"}, "\xFF\xFE" + utf16After},
        {"the file's own offset, blank removed", "[offset: 300]\n" + lines, {}, "[offset:300]\n" + lines},
        // The parser makes every "]" of a whole-second text ".00]"; the file keeps its own tags.
        {"whole seconds keep their tags", "[ti:Song]\n[offset:500]\n[00:01]a\n[00:02]b\n[00:03]c\n[00:04]d\n[00:05]e\n[00:06]f\n[00:07]g\n",
         {"--offset", "1"}, "[ti:Song]\n[offset:1000]\n[00:01]a\n[00:02]b\n[00:03]c\n[00:04]d\n[00:05]e\n[00:06]f\n[00:07]g\n"},

        {"the largest offset a tag holds", lines, {"--offset", "-9007199254740.992"}, "[offset:-9007199254740992]\n" + lines},
    };
    for (const auto& c : cases) {
        const std::string path = file("song.lrc", c.before, fs::perms(0600));
        auto arguments = c.options;
        arguments.insert(arguments.end(), {"--rectify", path});
        const QuilloProgram run = quillo(arguments);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(contents(path), c.after) << c.name;
        // A file written anew gets the default mode unless the old one is carried over, which 0600
        // makes visible.
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600)) << c.name;
        // One entry means song.lrc alone: a temporary file left beside it would make two.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << c.name;
    }
}

// Exit 1 is for a text that is not lyrics, 2 for a write that failed or an offset out of range.
// The limit of 16 bytes ends within the song's second line, so the new text cannot be written
// whole. The last offset is 9007199254741000 ms, 8 more than the largest that the test above
// writes.
TEST_F(LrcLayoutCommand, RectifyFailuresLeaveTheFile) {
    const std::string refused = "[ti:few brackets]\n[00:01.00]one\n";
    const struct {
        const char* name;
        std::string before;
        const char* offset;
        rlim_t fileSizeLimit;
        int exitCode;
        std::string message;
    } cases[] = {
        {"disk full", song, "2", 16, 2, "was not changed"},
        {"text refused", refused, "2", RLIM_INFINITY, 1, "song.lrc: not read as lyrics: fewer than nine"},
        // No tag can hold these as whole milliseconds: once they were written as "inf".
        {"offset beyond any number", song, "1e306", RLIM_INFINITY, 2, "an offset must lie within"},
        {"offset a little beyond the largest", song, "-9007199254741", RLIM_INFINITY, 2, "an offset must lie within"},
    };
    for (const auto& c : cases) {
        const std::string path = file("song.lrc", c.before);
        const QuilloProgram run = quillo({"--offset", c.offset, "--rectify", path}, c.fileSizeLimit);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(contents(path), c.before) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << c.name;
    }
}

TEST_F(LrcLayoutCommand, PlayRefusesWithoutATerminal) {
    const std::string path = file("song.lrc", song);
    // Had --rectify run first, the song's tag would now read 3000 instead of -100, so the
    // unchanged file shows the order.
    const QuilloProgram run = quillo({"--play", "--rectify", "--offset", "3", path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("terminal"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(contents(path), song) << "nothing is done before the refusal";
}

TEST_F(LrcLayoutCommand, PlayShowsTheLinesInTurnAndGivesTheTerminalBack) {
    // Five header tags and four time tags make the nine "[" needed.
    const std::string path = file("song.lrc", "[ti:a][ar:b][al:c][by:d][re:e]\n"
                                              "[00:00.00]zero\n[00:01.00]one\n[00:01.50]two\n[00:02.00]three\n");
    // Starting at 0.8 s leaves "zero" on view for 0.2 s, time enough to be drawn, and keeps the
    // test short.
    const QuilloProgram run = onTerminal({"--play", "--offset", "0", "--from", "0.8", path});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const size_t hidden = run.out.find("\x1b[?25l");
    const size_t zero = run.out.find("\x1b[1;7mzero\x1b[0m");
    const size_t one = run.out.find("\x1b[1;7mone\x1b[0m");
    const size_t two = run.out.find("\x1b[1;7mtwo\x1b[0m");
    const size_t three = run.out.find("\x1b[1;7mthree\x1b[0m");
    const size_t shown = run.out.rfind("\x1b[?25h");
    ASSERT_NE(hidden, std::string::npos) << run.out;
    // npos is the largest size_t, so a line that was not found fails the comparison with the line
    // after it. "three" ends the chain and has no such comparison, hence its own check against
    // npos.
    EXPECT_LT(hidden, zero);
    EXPECT_LT(zero, one);
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    ASSERT_NE(three, std::string::npos) << run.out;
    EXPECT_LT(three, shown) << "cursor shown again at the end";
    EXPECT_NE(run.out.find("\x1b[2mone \u00B7 two \u00B7 three\x1b[0m"), std::string::npos) << "next lines after zero";
    EXPECT_TRUE(run.echoRestored);
}

TEST_F(LrcLayoutCommand, InterruptedPlayGivesTheTerminalBack) {
    const std::string path = file("song.lrc", song);
    // The song plays for over a minute and a half, so the program is still playing when the signal
    // comes.
    const QuilloProgram run = onTerminal({"--play", path}, true);
    // 128 plus the signal number is how a shell reports a program that a signal ended: 130 for
    // SIGINT.
    EXPECT_EQ(run.exitCode, 128 + SIGINT) << run.out;
    const size_t hidden = run.out.find("\x1b[?25l");
    ASSERT_NE(hidden, std::string::npos) << run.out;
    // Searched from where the cursor was hidden, so that the sequence found is one that came after
    // it.
    EXPECT_NE(run.out.find("\x1b[?25h", hidden), std::string::npos) << run.out;
    EXPECT_TRUE(run.echoRestored);
}

}  // namespace
