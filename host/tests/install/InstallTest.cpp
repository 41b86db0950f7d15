// `cmake --install BUILD --prefix P` gives a tree that works on its own: P/bin/quillo finds the
// plug-ins and its shared parts installed beside it and the sample site runs; `quillo lrc` needs
// none of the parts.
#include "InstalledTree.h"
#include "QuilloProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

TEST(Install, TheInstalledTreeFindsItsPlugIns) {
    const InstalledTree tree;
    const fs::path& prefix = tree.prefix();
    ASSERT_FALSE(prefix.empty());

    QuilloProgram::Options installed;
    installed.executable = (prefix / "bin" / "quillo").string();
    const QuilloProgram plugins = QuilloProgram::run({"--lang", "en", "plugins"}, installed);
    EXPECT_EQ(plugins.exitCode, 0) << plugins.err;
    for (const char* bundle : {"Mercury.plugin", "Vista.plugin"}) {
        EXPECT_THAT(plugins.out, HasSubstr("bundle:      " + (prefix / "lib/quillo/plugins" / bundle).string()));
    }

    installed.executable = (prefix / "bin" / "quillo-sample-site").string();
    const QuilloProgram site = QuilloProgram::run({"--version"}, installed);
    EXPECT_EQ(site.exitCode, 0) << site.err;
    EXPECT_THAT(site.out, HasSubstr("quillo-sample-site "));
}

TEST(Install, LrcRunsWithoutTheOtherPartsAndTheRestSayWhatIsMissing) {
    const InstalledTree tree;
    const fs::path& prefix = tree.prefix();
    ASSERT_FALSE(prefix.empty());
    const fs::path parts = prefix / "lib/quillo";
    for (const char* part : {"net", "fonts", "images", "plugins", "follow", "desktop", "demo"}) {
        EXPECT_TRUE(fs::remove(parts / ("libquillo-" + std::string(part) + ".so"))) << part;
    }
    const fs::path lyrics = prefix / "song.lrc";
    std::ofstream(lyrics) << "[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n[00:05.00]five\n"
                             "[00:06.00]six\n[00:07.00]seven\n[00:08.00]eight\n[00:09.00]nine\n";
    QuilloProgram::Options options;
    options.executable = (prefix / "bin" / "quillo").string();
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--no-greetings");
        return QuilloProgram::run(arguments, options);
    };

    const QuilloProgram shown = run({"lrc", lyrics.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("[00:09.00] nine"));
    const QuilloProgram checked = run({"lrc", "--check", lyrics.string()});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;

    const struct {
        std::vector<std::string> arguments;
        std::string missing;
    } needing[] = {
        {{"lrc", "--json", lyrics.string()}, "libquillo-fonts.so"},
        {{"find", "晚风", "林远舟"}, "libquillo-plugins.so"},
        {{"--set", "MercuryURLBase=http://127.0.0.1:1/", "lrc", lyrics.string()}, "libquillo-net.so"},
    };
    for (const auto& c : needing) {
        const QuilloProgram failed = run(c.arguments);
        EXPECT_EQ(failed.exitCode, 1) << c.missing;
        EXPECT_THAT(failed.err, HasSubstr("quillo: cannot load " + (parts / c.missing).string() + ": ")) << c.missing;
    }
}

}  // namespace
