// The walk over a music folder: what it yields, in which order, and what it passes over.
#include "TrackFiles.h"
#include "fetch/LibraryWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace fs = std::filesystem;
using quillo::fetch::LibraryWalk;

// The local walk function drains a LibraryWalk through next() and sorts its entries into files and
// problems, so that a test can compare whole lists and thereby check order and omissions at once.
// Paths are kept relative to the root. The files come from touch and are empty, which means the
// walk has to choose them by name. The test of several roots steps through next() by hand instead,
// since its entries share no single root.
struct Walked {
    std::vector<std::string> files;     // relative to the folder
    std::vector<std::string> problems;  // "PATH: WHY"
};

// The relative path is worked out from the text alone, so a file reached through a link keeps the
// link's name, as in "linked/other.mp3".
Walked walk(const fs::path& root, LibraryWalk::Options options = {}) {
    Walked walked;
    LibraryWalk walk({root}, options);
    while (auto entry = walk.next()) {
        const std::string relative = entry->path.lexically_relative(root).string();
        if (entry->problem.empty()) {
            walked.files.push_back(relative);
        } else {
            walked.problems.push_back(relative + ": " + entry->problem);
        }
    }
    return walked;
}

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    TrackFiles::write(file, "");
}

TEST(LibraryWalk, YieldsAudioFilesInNameOrderPassingOverHiddenAndOtherFiles) {
    ScratchFolder folder;
    // Created out of order, so the order expected below has to come from the walk.
    for (const char* name : {"b/02 Two.FLAC", "b/01 One.mp3", "a.ogg", "c/d/deep.opus", "cover.jpg", "notes.lrc",
                             ".hidden/x.mp3", "b/._01 One.mp3", "m4a/x.M4A", "wv/x.wv", "w/x.wma", "aiff/x.aiff"}) {
        touch(folder / name);
    }
    const Walked walked = walk(folder.path());
    // Files and folders sort together by name: "a.ogg" precedes "aiff/" because '.' sorts before
    // 'i'. Extensions match in either case, and a leading dot rules out a file or a whole folder.
    EXPECT_EQ(walked.files, (std::vector<std::string>{"a.ogg", "aiff/x.aiff", "b/01 One.mp3", "b/02 Two.FLAC",
                                                      "c/d/deep.opus", "m4a/x.M4A", "w/x.wma", "wv/x.wv"}));
    EXPECT_TRUE(walked.problems.empty());
}

TEST(LibraryWalk, FollowsLinksToFoldersOnlyWhenAskedAndNeverRoundALoop) {
    ScratchFolder folder;
    touch(folder / "music/album/song.mp3");
    touch(folder / "elsewhere/other.mp3");
    fs::create_directory_symlink(folder / "elsewhere", folder / "music/linked");
    fs::create_directory_symlink(folder / "music", folder / "music/album/loop");
    fs::create_symlink(folder / "elsewhere/other.mp3", folder / "music/file-link.mp3");
    // The target is never created; both walks pass over this link without reporting a problem.
    fs::create_symlink(folder / "gone.mp3", folder / "music/dangling.mp3");

    const Walked plain = walk(folder / "music");
    EXPECT_EQ(plain.files, (std::vector<std::string>{"album/song.mp3", "file-link.mp3"}));
    EXPECT_TRUE(plain.problems.empty());

    const Walked followed = walk(folder / "music", {.followLinks = true});
    // The same file appears twice, as file-link.mp3 and linked/other.mp3: links are followed
    // without dropping repeated files.
    EXPECT_EQ(followed.files, (std::vector<std::string>{"album/song.mp3", "file-link.mp3", "linked/other.mp3"}));
    EXPECT_EQ(followed.problems, (std::vector<std::string>{"album/loop: a link back into a folder being walked"}));
}

TEST(LibraryWalk, TellsOfARootThatIsMissingAndTakesOneThatIsAFile) {
    ScratchFolder folder;
    touch(folder / "one.mp3");
    // Roots are taken in the order given, and a missing one yields a problem entry without ending
    // the walk.
    LibraryWalk walk({folder / "missing", folder / "one.mp3"}, {});
    const auto missing = walk.next();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->problem, "No such file or directory");
    const auto file = walk.next();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, folder / "one.mp3");
    EXPECT_TRUE(file->problem.empty());
    EXPECT_FALSE(walk.next());
}

TEST(LibraryWalk, TakesNamesThatAreNotUTF8) {
    ScratchFolder folder;
    // The byte E9 before a dot is not valid UTF-8; the name must come back byte for byte.
    touch(folder / "caf\xE9.mp3");
    EXPECT_EQ(walk(folder.path()).files, (std::vector<std::string>{"caf\xE9.mp3"}));
}

}  // namespace
