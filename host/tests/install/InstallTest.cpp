// `cmake --install BUILD --prefix P` gives a tree that works on its own: P/bin/quillo finds the
// plug-ins, its shared libraries and the programs of its commands installed beside it and the
// sample site runs; `quillo lrc` and the help need none of them, as a distribution's split
// packages would leave it.
#include "InstalledTree.h"
#include "QuilloProgram.h"
#include "SampleAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

TEST(Install, TheInstalledTreeFindsItsPlugIns) {
    const InstalledTree tree;
    // Refers to the path held by the tree, which removes the folder when it is destroyed, so the
    // tree must stay in scope as long as the prefix is used.
    const fs::path& prefix = tree.prefix();
    ASSERT_FALSE(prefix.empty());

    QuilloProgram::Options installed;
    installed.executable = (prefix / "bin" / "quillo").string();
    const QuilloProgram plugins = QuilloProgram::run({"--lang", "en", "plugins"}, installed);
    EXPECT_EQ(plugins.exitCode, 0) << plugins.err;
    // The bundles' full paths are compared, so plug-ins picked up from the build folder or from
    // another install would fail here.
    for (const char* bundle : {"Mercury.plugin", "Vista.plugin"}) {
        EXPECT_THAT(plugins.out, HasSubstr("bundle:      " + (prefix / "lib/quillo/plugins" / bundle).string()));
    }

    // Asking for the version is enough to show that the installed program starts, and it ends by
    // itself without serving anything.
    installed.executable = (prefix / "bin" / "quillo-sample-site").string();
    const QuilloProgram site = QuilloProgram::run({"--version"}, installed);
    EXPECT_EQ(site.exitCode, 0) << site.err;
    EXPECT_THAT(site.out, HasSubstr("quillo-sample-site "));
}

// Runs the installed quillo, without greeting lines.
QuilloProgram runInstalled(const fs::path& prefix, std::vector<std::string> arguments) {
    QuilloProgram::Options options;
    options.executable = (prefix / "bin" / "quillo").string();
    // The option goes in front of the command, so {"lrc", file} runs as "--no-greetings lrc file".
    // The list is taken by value, so the caller's own stays as it was.
    arguments.insert(arguments.begin(), "--no-greetings");
    return QuilloProgram::run(arguments, options);
}

// Writes a lyrics file into the prefix and returns its path. Nine lines are needed because a text
// with fewer than nine "[" is not taken for LRC and this one has no header tags. The tests look
// for "[00:09.00] nine", the last line, to see that the whole file was read.
fs::path nineLines(const fs::path& prefix) {
    const fs::path lyrics = prefix / "song.lrc";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed out.
    std::ofstream(lyrics) << "[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n[00:05.00]five\n"
                             "[00:06.00]six\n[00:07.00]seven\n[00:08.00]eight\n[00:09.00]nine\n";
    return lyrics;
}

TEST(Install, LrcRunsWithoutTheOtherPartsAndTheRestSayWhatIsMissing) {
    const InstalledTree tree;
    const fs::path& prefix = tree.prefix();
    ASSERT_FALSE(prefix.empty());
    const fs::path parts = prefix / "lib/quillo";
    for (const char* part : {"libquillo-net.so", "libquillo-fonts.so", "libquillo-images.so", "libquillo-markup.so",
                             "libquillo-tags.so", "libquillo.so.0",
                             "quillo-plugins", "quillo-follow", "quillo-window", "quillo-demo"}) {
        // remove() returns false for a file that is not there, so this also checks that each
        // listed part was installed under that name.
        EXPECT_TRUE(fs::remove(parts / part)) << part;
    }
    const fs::path lyrics = nineLines(prefix);

    const QuilloProgram shown = runInstalled(prefix, {"lrc", lyrics.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("[00:09.00] nine"));
    const QuilloProgram checked = runInstalled(prefix, {"lrc", "--check", lyrics.string()});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    // A setting holding an address is checked without the network part.
    const QuilloProgram addressed = runInstalled(prefix, {"--set", "MercuryURLBase=http://127.0.0.1:1/", "lrc", lyrics.string()});
    EXPECT_EQ(addressed.exitCode, 0) << addressed.err;

    // Two ways of missing something are told apart. A library is loaded when it is first needed,
    // here by --json, and the text after the last colon is the loader's own, so it is not
    // compared. A command in a program of its own, such as find, is reported by the name of that
    // command.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } needing[] = {
        {{"lrc", "--json", lyrics.string()}, "quillo: cannot load " + (parts / "libquillo-fonts.so").string() + ": "},
        {{"find", "晚风", "林远舟"}, "quillo: " + (parts / "quillo-plugins").string() +
                                         " is missing, so the command 'find' is not installed\n"},
    };
    for (const auto& c : needing) {
        const QuilloProgram failed = runInstalled(prefix, c.arguments);
        EXPECT_EQ(failed.exitCode, 1) << c.message;
        EXPECT_THAT(failed.err, HasSubstr(c.message));
    }
}

// Without the network part only what loads from a site fails, when it first loads, saying why.
TEST(Install, WithoutTheNetworkPartOnlyLoadsFail) {
    const InstalledTree tree;
    const fs::path& prefix = tree.prefix();
    ASSERT_FALSE(prefix.empty());
    const fs::path part = prefix / "lib/quillo/libquillo-net.so";
    // Fatal, because with the library still in place the cases below would prove nothing.
    ASSERT_TRUE(fs::remove(part));
    const std::string missing = "quillo: cannot load " + part.string() + ": ";

    // An empty out or err leaves that stream unchecked, since each text contains the empty string.
    // "plugins" has to list Mercury although nothing can be fetched. "find" must fail over the
    // library and not over the unreachable address, so the load comes before any connection.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out, err;  // in what it printed
    } cases[] = {
        {{"lrc", nineLines(prefix).string()},                                0, "[00:09.00] nine", ""},
        {{"--lang", "en", "plugins"},                                        0, "Mercury (version", ""},
        {{"--set", "LrclibURLBase=http://127.0.0.1:1/", "find", "--source", "lrclib", "晚风", "林远舟"}, 1, "", missing},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = runInstalled(prefix, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0] << ": " << run.err;
        EXPECT_THAT(run.out, HasSubstr(c.out)) << c.arguments[0];
        EXPECT_THAT(run.err, HasSubstr(c.err)) << c.arguments[0];
    }
}

// The window's program in a package of its own, not installed: everything but the window works.
TEST(Install, WithoutTheWindowsProgramOnlyTheWindowIsMissing) {
    const InstalledTree tree;
    const fs::path& prefix = tree.prefix();
    ASSERT_FALSE(prefix.empty());
    const fs::path window = prefix / "lib/quillo/quillo-window";
    ASSERT_TRUE(fs::remove(window));
    const std::string missing = "quillo: " + window.string() + " is missing, so the command 'window' is not installed\n";

    // The help still lists the window, and a mistyped command is still matched to it, so neither
    // depends on its program being there. An unknown command exits with 2, a command whose program
    // is missing with 1. "help window" fails as well, while "follow --help" still gets its usage
    // text.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out, err;  // in what it printed
    } cases[] = {
        {{"--help"},                       0, "  window                      Show the lyrics in a desktop window", ""},
        {{"help"},                         0, "  follow                      Show the lyrics of what", ""},
        {{"windwo"},                       2, "", "quillo: unknown command 'windwo'; did you mean 'window'?\n"},
        {{"lrc", nineLines(prefix).string()}, 0, "[00:09.00] nine", ""},
        {{"follow", "--help"},             0, "Usage: quillo follow [OPTIONS]", ""},
        {{"help", "window"},               1, "", missing},
        {{"window", "--file", "song.lrc"}, 1, "", missing},
    };
    for (const auto& c : cases) {
        const QuilloProgram run = runInstalled(prefix, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0] << ": " << run.err;
        EXPECT_THAT(run.out, HasSubstr(c.out)) << c.arguments[0];
        EXPECT_THAT(run.err, HasSubstr(c.err)) << c.arguments[0];
    }
}

// The installed fetch reads a track's tags through the parts that hold TagLib; without them only
// what reads tags fails, when it first does, saying which part is missing.
TEST(Install, FetchReadsTagsThroughItsPartsAndSaysWhichIsMissing) {
    const InstalledTree tree;
    const fs::path& prefix = tree.prefix();
    ASSERT_FALSE(prefix.empty());
    quillo::player::testing::SampleAudio audio;
    // Fatal, because both the run that succeeds and those that fail need a track with lyrics in
    // its tags.
    ASSERT_TRUE(audio.make("tagged.flac", {"Tagged", "Ann", ""}, 1, "[00:00.50]sung from the tags\n[00:01.00]more\n"));
    const std::string folder = audio.folder().string();
    // This run with all parts in place is the baseline: it shows that the failures below come from
    // the part taken away.
    const QuilloProgram read = runInstalled(prefix, {"fetch", "--dry-run", folder});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_THAT(read.out, HasSubstr("tagged.flac: its tags hold synced lyrics"));

    const fs::path parts = prefix / "lib/quillo";
    // The library being loaded is libquillo-fetch-tags.so in both cases. When libquillo-tags.so is
    // gone, that load fails over its dependency, so the loader's text goes on with the name of the
    // missing one.
    const struct {
        const char* removed;
        std::string message;
    } missing[] = {
        {"libquillo-tags.so", "quillo: cannot load " + (parts / "libquillo-fetch-tags.so").string() + ": libquillo-tags.so: "},
        {"libquillo-fetch-tags.so", "quillo: cannot load " + (parts / "libquillo-fetch-tags.so").string() + ": "},
    };
    for (const auto& c : missing) {
        // The part is set aside within the prefix, which keeps the rename on one file system but
        // takes the part out of the folder where it is looked for.
        const fs::path kept = prefix / c.removed;
        fs::rename(parts / c.removed, kept);
        // The help must work without the part, which shows that it is loaded only once tags are
        // read.
        const QuilloProgram help = runInstalled(prefix, {"fetch", "--help"});
        EXPECT_EQ(help.exitCode, 0) << c.removed << ": " << help.err;
        const QuilloProgram failed = runInstalled(prefix, {"fetch", "--dry-run", folder});
        EXPECT_EQ(failed.exitCode, 1) << c.removed;
        EXPECT_THAT(failed.err, HasSubstr(c.message)) << c.removed;
        // Put back so that the next case has exactly one part missing.
        fs::rename(kept, parts / c.removed);
    }
}

}  // namespace
