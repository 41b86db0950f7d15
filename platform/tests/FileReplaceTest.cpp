// Replacing a file whole: what is left when it works, when there was no file yet, and when it
// cannot be done.
#include "platform/file/FileReplace.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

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
    // Refers into temporary, which must therefore stay declared before it.
    const fs::path& folder = temporary.path();
};

// replaceFile returns the reason it failed, or nothing on success, so a true result means a
// refusal throughout these tests.
TEST_F(FileReplace, AMissingFileIsMadeWithItsFolderOnlyWhenAskedFor) {
    const fs::path path = folder / "new" / "defaults.json";
    const auto refused = replaceFile(path.string(), "{}\n", WhenMissing::refuse);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("cannot find " + path.string()), std::string::npos) << *refused;
    // The refused attempt must not leave even the folder "new" behind.
    EXPECT_TRUE(names().empty());

    const auto problem = replaceFile(path.string(), "{}\n", WhenMissing::create);
    ASSERT_FALSE(problem) << *problem;
    EXPECT_EQ(contents(path), "{}\n");
    // A new file has no earlier mode to keep, so it gets 0644.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
    // Compared as a whole list, so that a temporary file left behind would show as an extra name.
    EXPECT_EQ(names(), (std::vector<std::string>{"new", "new/defaults.json"}));
}

// The link must survive and its target receive the text. replaceFileIn, tested further down, does
// the opposite and replaces the link itself.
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
    // Both choices must act alike when the file exists. The first round turns "old" into "old+",
    // the second "old+" into "old++".
    for (const WhenMissing whenMissing : {WhenMissing::refuse, WhenMissing::create}) {
        std::ifstream earlier(path);  // still reads the old file after a rename
        const std::string before = contents(path);
        const auto problem = replaceFile(path.string(), before + "+", whenMissing);
        ASSERT_FALSE(problem) << *problem;
        EXPECT_EQ(contents(path), before + "+");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
        // The stream was opened before the replacement and is read only now: had the file been
        // rewritten in place, it would give the new text.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), before);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"song.lrc"}));
}

TEST_F(FileReplace, WhatCannotBeReplacedIsLeftAsItWas) {
    std::ofstream(folder / "plain") << "a file where a folder should be";
    fs::create_directory(folder / "folder");
    // Opening a FIFO to read can wait for a writer, so the loop below never reads its contents and
    // only its type is checked at the end.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    std::ofstream(folder / "linked") << "linked";
    // A rename over one of two hard links would part them, leaving the old text under the other
    // name; hence the refusal expected below.
    fs::create_hard_link(folder / "linked", folder / "other-name");
    std::ofstream(folder / "read-only") << "read-only";
    // A rename needs write permission on the folder, not on the file, so the system alone would
    // not stop a read-only file from being replaced.
    fs::permissions(folder / "read-only", fs::perms(0444));
    const auto device = temporary.nullDevice("null");
    // The last two cases share one path, and only whenMissing decides the reason: create fails at
    // making the folder, refuse already at finding the file.
    const struct {
        const char* name;
        fs::path path;
        WhenMissing whenMissing;
        std::string reason;
    } cases[] = {
        {"a folder",                    folder / "folder",            WhenMissing::create, "is not a regular file"},
        {"a FIFO",                      folder / "fifo",              WhenMissing::create, "is not a regular file"},
        {"a device",                    device.value_or(""),          WhenMissing::create, "is not a regular file"},
        {"a file of two names",         folder / "linked",            WhenMissing::create, "has 2 names (hard links)"},
        {"a read-only file",            folder / "read-only",         WhenMissing::create, "is read-only"},
        {"a file in place of a folder", folder / "plain" / "x.json",  WhenMissing::create, "cannot make the folder"},
        {"the same, not to be made",    folder / "plain" / "x.json",  WhenMissing::refuse, "cannot find"},
    };
    // Taken once everything is set up, so every failed attempt is held against the same list.
    const auto before = names();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path.empty()) continue;  // no device can be made here
        const auto problem = replaceFile(c.path.string(), "new", c.whenMissing);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        EXPECT_EQ(names(), before);
        EXPECT_EQ(contents(folder / "plain"), "a file where a folder should be");
        for (const char* name : {"linked", "other-name"}) EXPECT_EQ(contents(folder / name), "linked");
        EXPECT_EQ(contents(folder / "read-only"), "read-only");
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    if (device) { EXPECT_TRUE(fs::is_character_file(*device)); }
}

// Another program changed the file after it was read: what it did stays, nothing is written.
TEST_F(FileReplace, AFileChangedSinceItWasReadIsLeftAsItIs) {
    const fs::path path = folder / "song.lrc";
    const auto identityOf = [](const fs::path& file) {
        struct stat status {};
        ::stat(file.c_str(), &status);
        return platform::FileIdentity::of(status);
    };
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* name;
        void (*change)(const fs::path&);
        const char* reason;
    } cases[] = {
        {"a line appended", [](const fs::path& p) { std::ofstream(p, std::ios::app) << "[00:09.00]added\n"; }, "was changed"},
        {"saved anew",      [](const fs::path& p) {
             // Written beside the file and renamed over it, the way many editors save: the name
             // stays but leads to another inode.
             std::ofstream(p.string() + ".new") << "[00:01.00]mine\n";
             fs::rename(p.string() + ".new", p);
         }, "was changed"},
        {"the same size, later", [](const fs::path& p) {
             struct stat status {};
             ::stat(p.c_str(), &status);
             // utimensat takes the access time first, then the modification time. Only the latter
             // moves, by one second, so the size and inode stay equal and the time alone must give
             // the change away.
             const struct timespec times[] = {status.st_atim, {status.st_mtim.tv_sec + 1, status.st_mtim.tv_nsec}};
             ::utimensat(AT_FDCWD, p.c_str(), times, 0);
         }, "was changed"},
        {"removed",         [](const fs::path& p) { fs::remove(p); }, "cannot find"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same 14 bytes; opening the stream truncates what the case
        // before left.
        std::ofstream(path) << "[00:01.00]one\n";
        const auto asRead = identityOf(path);
        c.change(path);
        // Names and contents are recorded after the change, so that the checks below measure only
        // what replaceFile did.
        const auto after = names();
        const std::string changed = contents(path);
        const auto problem = replaceFile(path.string(), "[offset:5]\n[00:01.00]one\n", WhenMissing::refuse, asRead);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        EXPECT_EQ(contents(path), changed);
        EXPECT_EQ(names(), after);
    }
    // The counterpart: with an identity that still matches, the replacement must go through.
    // Without it, a replaceFile that refused every identity would pass.
    std::ofstream(path) << "[00:01.00]one\n";
    const auto problem = replaceFile(path.string(), "[offset:5]\n", WhenMissing::refuse, identityOf(path));
    EXPECT_FALSE(problem) << *problem;
}

// A file made by name in a folder whose names others may have planted: a link there is
// replaced by the new file, never written through.
TEST_F(FileReplace, AFileMadeInAFolderReplacesWhatHasItsName) {
    // The victim lies outside "art" and must keep its text in every case, whether a symbolic or a
    // hard link leads to it.
    std::ofstream(folder / "victim") << "victim";
    fs::create_directory(folder / "art");
    const struct {
        const char* name;
        void (*plant)(const fs::path& art, const fs::path& victim);
    } cases[] = {
        {"nothing",         [](const fs::path&, const fs::path&) {}},
        {"a link to a file", [](const fs::path& art, const fs::path& victim) { fs::create_symlink(victim, art / "1.png"); }},
        {"a link to nothing", [](const fs::path& art, const fs::path& victim) {
             // The target does not exist; writing through the link would create "made", which the
             // list of names below would reveal.
             fs::create_symlink(victim.parent_path() / "made", art / "1.png");
         }},
        {"another name of a file", [](const fs::path& art, const fs::path& victim) { fs::create_hard_link(victim, art / "1.png"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself, not what it points to, and does nothing in the first round,
        // when there is no such file yet.
        fs::remove(folder / "art" / "1.png");
        c.plant(folder / "art", folder / "victim");
        const auto problem = platform::replaceFileIn(folder / "art", "1.png", "png bytes");
        ASSERT_FALSE(problem) << *problem;
        // symlink_status does not follow links; plain status would also accept a link to a regular
        // file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "art" / "1.png")));
        EXPECT_EQ(contents(folder / "art" / "1.png"), "png bytes");
        EXPECT_EQ(fs::status(folder / "art" / "1.png").permissions(), fs::perms(0644));
        // In the hard link case both names share one inode, so writing in place would have changed
        // this text too.
        EXPECT_EQ(contents(folder / "victim"), "victim");
        EXPECT_EQ(names(), (std::vector<std::string>{"art", "art/1.png", "victim"}));
    }
    // These would name the folder itself, its parent or something in a subfolder, not an entry
    // directly in "art", so each is refused.
    for (const std::string name : {"", ".", "..", "a/b"}) {
        const auto problem = platform::replaceFileIn(folder / "art", name, "x");
        ASSERT_TRUE(problem) << name;
        EXPECT_NE(problem->find("not a file name"), std::string::npos) << *problem;
    }
}

}  // namespace
