// Writing a lyrics file back in the encoding it was read in, replacing it whole.
#include "lyrics/TextFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::testing::TemporaryFolder;
using quillo::TextFile;

namespace {

// In UTF-8 this is six bytes, E6 9C 88 E4 BA AE. The UTF-8 rows below splice it in, while the
// other encodings spell out their own bytes.
const std::string moon = "\u6708\u4EAE";  // the same two ideographs in every CJK encoding below

// The UTF-16 rows count 16 bytes: two for the mark and two for each of the seven characters. The
// length has to be given, since the text is full of NUL bytes.
TEST(LrcTextFileWrite, EncodesInTheEncodingItWasReadIn) {
    const struct {
        const char* encoding;
        bool mark;
        std::string bytes;
    } cases[] = {
        {"UTF-8", false, "[ti:" + moon + "]"},
        {"UTF-8", true, "\xEF\xBB\xBF[ti:" + moon + "]"},
        {"UTF-16LE", true, std::string("\xFF\xFE[\0t\0i\0:\0\x08\x67\xAE\x4E]\0", 16)},
        {"UTF-16BE", true, std::string("\xFE\xFF\0[\0t\0i\0:\x67\x08\x4E\xAE\0]", 16)},
        {"GB18030", false, "[ti:\xD4\xC2\xC1\xC1]"},
        {"Big5", false, "[ti:\xA4\xEB\xAB\x47]"},
        {"Shift_JIS", false, "[ti:\x8C\x8E\x97\xBA]"},
    };
    for (const auto& c : cases) {
        // The text holds no mark of its own; encode() puts one in front when the flag is set.
        const TextFile file{"[ti:" + moon + "]", c.encoding, c.mark};
        EXPECT_EQ(file.encode(), c.bytes) << c.encoding << (c.mark ? " with mark" : "");
    }
}

TEST(LrcTextFileWrite, RefusesACharacterTheEncodingLacks) {
    for (const char* encoding : {"GB18030", "Big5", "Shift_JIS"}) {
        const bool encodable = std::string(encoding) == "GB18030";  // GB18030 covers all of Unicode
        // The text has an emoji and a Hangul syllable, neither of which Big5 or Shift_JIS can
        // write. The result is then no value at all, not a text with substitutes in it.
        EXPECT_EQ(TextFile({"\U0001F600 \uAC00", encoding, false}).encode().has_value(), encodable) << encoding;
    }
}

// A lyrics file of the test's own; a failed or finished replacement leaves no temporary file.
class LrcTextFileReplace : public ::testing::Test {
protected:
    void SetUp() override {
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // the mode is changed.
        std::ofstream(path, std::ios::binary) << "[ti:old]\n";
        // Group-readable 0640 is neither a private temporary file's 0600 nor the common default
        // 0644, so a replacement that took either mode would show.
        fs::permissions(path, fs::perms(0640));
    }

    static std::string contents(const fs::path& file) { return TemporaryFolder::contents(file); }
    std::vector<std::string> names() const { return temporary.names(); }

    // Members are initialised in the order of declaration: folder and path are both made from this
    // one, so it has to come first.
    TemporaryFolder temporary{"quillo-textfile"};
    const fs::path& folder = temporary.path();
    const std::string path = (folder / "song.lrc").string();
};

TEST_F(LrcTextFileReplace, ReplacesTheWholeFileKeepingItsMode) {
    // The result of replace() is the problem, so an empty one means success.
    const auto problem = TextFile({"[ti:" + moon + "]\n", "GB18030", false}).replace(path);
    ASSERT_FALSE(problem) << *problem;
    EXPECT_EQ(contents(path), "[ti:\xD4\xC2\xC1\xC1]\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_EQ(names(), std::vector<std::string>{"song.lrc"});
}

// Renaming a new file over the link's own path would turn the link into a regular file and leave
// song.lrc old. The link has to be followed first.
TEST_F(LrcTextFileReplace, ALinkKeepsPointingAtTheReplacedFile) {
    const fs::path link = folder / "link.lrc";
    fs::create_symlink("song.lrc", link);
    const auto problem = TextFile({"new\n", "UTF-8", false}).replace(link.string());
    ASSERT_FALSE(problem) << *problem;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(path), "new\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.lrc", "song.lrc"}));
}

TEST_F(LrcTextFileReplace, FailuresLeaveTheOldFile) {
    const struct {
        const char* name;
        std::string target;
        TextFile file;
        std::string reason;
    } cases[] = {
        {"missing file", (folder / "missing.lrc").string(), {"x", "UTF-8", false}, "cannot find"},
        {"a folder", folder.string(), {"x", "UTF-8", false}, "is not a regular file"},
        {"unencodable", path, {"\U0001F600", "Big5", false}, "has no form in it"},
    };
    for (const auto& c : cases) {
        const auto problem = c.file.replace(c.target);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.name << ": " << *problem;
        // The old file is checked in the cases aimed elsewhere too, and the folder listing shows
        // that no temporary file stayed behind.
        EXPECT_EQ(contents(path), "[ti:old]\n") << c.name;
        EXPECT_EQ(names(), std::vector<std::string>{"song.lrc"}) << c.name;
    }
}

// A write that fails halfway (the file size limit stands in for a full disk) leaves the old
// file and removes the new one. Run in a child, which the limit must not outlive.
TEST_F(LrcTextFileReplace, AWriteFailingHalfwayLeavesTheOldFile) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process that writes past the limit. Ignored, it lets the
        // write fail with an error that replace() can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The new text is 25 bytes, so a limit of 4 stops it after the file has been opened and
        // begun.
        const struct rlimit limit {4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child hands its verdict over as an exit status. It leaves by _exit, which runs no
        // destructors, so the fixture is torn down in the parent alone.
        const auto problem = TextFile({"[ti:a much longer title]\n", "UTF-8", false}).replace(path);
        ::_exit(problem && problem->find("cannot write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so WIFEXITED is asked first and such an end
    // counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(path), "[ti:old]\n");
    EXPECT_EQ(names(), std::vector<std::string>{"song.lrc"});
}

}  // namespace
