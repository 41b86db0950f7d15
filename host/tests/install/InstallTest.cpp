// `cmake --install BUILD --prefix P` gives a tree that works on its own: P/bin/quillo finds the
// plug-ins installed beside it and the sample site runs.
#include "QuilloProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

TEST(Install, TheInstalledTreeFindsItsPlugIns) {
    std::string name = (fs::temp_directory_path() / "quillo-install-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    const fs::path prefix = name;
    const std::string command = std::string("'") + QUILLO_CMAKE_COMMAND + "' --install '" + QUILLO_BUILD_DIR +
                                "' --prefix '" + prefix.string() + "' > /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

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
    fs::remove_all(prefix);
}

}  // namespace
