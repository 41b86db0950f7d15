// Replacing a file whole: what is left when it works, when there was no file yet, and when it
// cannot be done.
#include "platform/file/FileReplace.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::replaceFile;
using platform::WhenMissing;
using platform::testing::TemporaryFolder;

namespace {

// A folder of the test's own; a replacement leaves no temporary file behind in it.
class FileReplace : public ::testing::Test {
protected:
    static std::string contents(const fs::path& file) { return TemporaryFolder::contents(file); }
    std::vector<std::string> names() const { return temporary.names(); }

    TemporaryFolder temporary{"quillo-replace"};
    const fs::path& folder = temporary.path();
};

TEST_F(FileReplace, AMissingFileIsMadeWithItsFolderOnlyWhenAskedFor) {
    const fs::path path = folder / "new" / "defaults.json";
    const auto refused = replaceFile(path.string(), "{}\n", WhenMissing::refuse);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("cannot find " + path.string()), std::string::npos) << *refused;
    EXPECT_TRUE(names().empty());

    const auto problem = replaceFile(path.string(), "{}\n", WhenMissing::create);
    ASSERT_FALSE(problem) << *problem;
    EXPECT_EQ(contents(path), "{}\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
    EXPECT_EQ(names(), (std::vector<std::string>{"new", "new/defaults.json"}));
}

TEST_F(FileReplace, ALinkWhoseTargetIsMissingGetsItsTargetMade) {
    fs::create_symlink("real.json", folder / "link.json");
    const auto problem = replaceFile((folder / "link.json").string(), "x", WhenMissing::create);
    ASSERT_FALSE(problem) << *problem;
    EXPECT_TRUE(fs::is_symlink(folder / "link.json"));
    EXPECT_EQ(contents(folder / "real.json"), "x");
}

TEST_F(FileReplace, AnExistingFileKeepsItsModeAndIsReplacedNotRewritten) {
    const fs::path path = folder / "song.lrc";
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms(0600));
    fs::create_hard_link(path, folder / "earlier.lrc");  // still names the old file after a rename
    for (const WhenMissing whenMissing : {WhenMissing::refuse, WhenMissing::create}) {
        const auto problem = replaceFile(path.string(), "new", whenMissing);
        ASSERT_FALSE(problem) << *problem;
        EXPECT_EQ(contents(path), "new");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    }
    EXPECT_EQ(contents(folder / "earlier.lrc"), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"earlier.lrc", "song.lrc"}));
}

TEST_F(FileReplace, WhatCannotBeReplacedIsLeftAsItWas) {
    std::ofstream(folder / "plain") << "a file where a folder should be";
    fs::create_directory(folder / "folder");
    const struct {
        const char* name;
        fs::path path;
        WhenMissing whenMissing;
        std::string reason;
    } cases[] = {
        {"a folder",                 folder / "folder",            WhenMissing::create, "is not a regular file"},
        {"a file in place of a folder", folder / "plain" / "x.json", WhenMissing::create, "cannot make the folder"},
        {"the same, not to be made", folder / "plain" / "x.json",  WhenMissing::refuse, "cannot find"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = replaceFile(c.path.string(), "new", c.whenMissing);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        EXPECT_EQ(contents(folder / "plain"), "a file where a folder should be");
        EXPECT_EQ(names(), (std::vector<std::string>{"folder", "plain"}));
    }
}

}  // namespace
