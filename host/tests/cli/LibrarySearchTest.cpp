// Where the program looks for the libraries it loads: beside itself and in the system's folders,
// never in the folder it is run from.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(LibrarySearch, LibrariesInTheCurrentFolderAreNeverLoaded) {
    platform::testing::TemporaryFolder temporary{"quillo-library-search"};
    // Decoys of a system library the program loads at start, of a part it loads later and of the
    // shared library that the program of `plugins` loads.
    for (const char* decoy : {"libicuuc.so.72", "libstdc++.so.6", "libquillo-fonts.so", "libquillo.so.0"}) {
        std::ofstream(temporary / decoy) << "not a library";
    }
    std::ofstream(temporary / "song.lrc") << "[ti:a][ar:b][al:c][by:d]\n[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n"
                                             "[00:04.00]four\n[00:05.00]five\n";
    const fs::path before = fs::current_path();
    fs::current_path(temporary.path());
    const QuilloProgram shown = QuilloProgram::run({"lrc", "--json", "song.lrc"});
    const QuilloProgram listed = QuilloProgram::run({"--lang", "en", "plugins"});
    fs::current_path(before);
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("\"widestLine\""), std::string::npos) << shown.out;
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
}

}  // namespace
