// `quillo plugins` as a user runs it.
#include "QuilloProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Compares the whole output, so the order of the bundles, the padding of the labels and the empty
// line between two entries are all held in place.
TEST(PluginsCommand, ListsTheBundlesOfTheGivenDirectory) {
    const auto outcome = QuilloProgram::run({"--lang", "en", "--plugins", QUILLO_TEST_PLUGIN_DIR, "plugins"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "TestFinder (version 20240101)\n"
              "  name:        Test Finder\n"
              "  description: Finds lyrics on a test server\n"
              "  bundle:      " + (fs::path(QUILLO_TEST_PLUGIN_DIR) / "TestFinder.plugin").string() + "\n"
              "\n"
              "TestRecommender (version 20240102)\n"
              "  name:        Test Recommender\n"
              "  description: Recommends one test song\n"
              "  bundle:      " + (fs::path(QUILLO_TEST_PLUGIN_DIR) / "TestRecommender.plugin").string() + "\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(PluginsCommand, PrintsJsonInTheLanguageAsked) {
    // The global options may come before or after the command name.
    const auto outcome = QuilloProgram::run({"plugins", "--json", "--plugins", QUILLO_TEST_PLUGIN_DIR, "--lang", "zh-Hans"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto document = nlohmann::json::parse(outcome.out);
    // The directory is given back as it was passed; with nothing failed, "failures" is still there
    // as an empty array.
    EXPECT_EQ(document["directory"], QUILLO_TEST_PLUGIN_DIR);
    EXPECT_EQ(document["failures"], nlohmann::json::array());
    ASSERT_EQ(document["plugins"].size(), 2u);
    const auto& finder = document["plugins"][0];
    EXPECT_EQ(finder["identifier"], "TestFinder");
    EXPECT_EQ(finder["name"], "测试查找器");
    EXPECT_EQ(finder["description"], "在测试服务器上查找歌词");
    EXPECT_EQ(finder["version"], "20240101");
    EXPECT_EQ(finder["principalClass"], "TestFinderController");
    EXPECT_EQ(document["plugins"][1]["name"], "测试推荐器");
}

// One bundle that fails costs the exit code but not the list: the message goes to standard error,
// while standard output stays a complete JSON document naming both the bundle loaded and the
// failure.
TEST(PluginsCommand, ReportsWhatItCannotLoadAndListsTheRest) {
    const fs::path directory = fs::temp_directory_path() / ("quillo-plugins-dir-" + std::to_string(::getpid()));
    // Process numbers come round again, so a folder left by an earlier run that was cut short may
    // bear this name.
    fs::remove_all(directory);
    fs::create_directories(directory);
    fs::copy(fs::path(QUILLO_TEST_PLUGIN_DIR) / "TestFinder.plugin", directory / "TestFinder.plugin",
             fs::copy_options::recursive);
    // An empty folder with the right extension: it is taken for a bundle and then fails for want
    // of its manifest.
    fs::create_directories(directory / "Broken.plugin");

    const auto outcome = QuilloProgram::run({"--lang", "en", "--plugins", directory.string(), "plugins", "--json"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "quillo: cannot load " + (directory / "Broken.plugin").string() + ": no manifest.json\n");
    const auto document = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(document["plugins"].size(), 1u);
    EXPECT_EQ(document["plugins"][0]["identifier"], "TestFinder");
    EXPECT_EQ(document["failures"][0]["reason"], "no manifest.json");
    fs::remove_all(directory);
}

TEST(PluginsCommand, FailsWhenThePlugInDirectoryIsMissing) {
    const auto outcome = QuilloProgram::run({"--plugins", "/nonexistent/plugins", "plugins"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quillo: no plug-in directory; looked in /nonexistent/plugins\n");
}

// Where the real bundles' references went when the program loaded them (LD_DEBUG=bindings, all
// bound at load): whatever the program or one of its parts defines, there, never to the
// bundle's own copy.
TEST(PluginsCommand, TheBundlesBindToTheProgramsOneCopyOfTheSharedLibrary) {
    // LD_DEBUG=bindings has the dynamic linker write a line to standard error for each symbol it
    // binds. LD_BIND_NOW makes it bind functions at load; otherwise those never called would not
    // show up. No --plugins here, so that the program finds its real bundles.
    const auto outcome = QuilloProgram::run({"--lang", "en", "plugins"}, {"LD_DEBUG=bindings", "LD_BIND_NOW=1"});
    // The trace is very long, so a failure prints just its beginning.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.substr(0, 2000);
    struct Binding {
        fs::path from, to;
        std::string symbol;
    };
    // A bundle's library is known by the folder it lies in directly, whose name ends in .plugin.
    const auto isBundle = [](const fs::path& file) { return file.parent_path().extension() == ".plugin"; };
    const auto isOurs = [](const fs::path& file) {
        return file.filename() == "quillo" || file.filename().string().rfind("libquillo-", 0) == 0;
    };
    // Captures the file that refers, the file it was bound to and the symbol. Other lines of the
    // trace do not match and are passed over.
    const std::regex binding(R"(binding file (\S+) \[0\] to (\S+) \[0\]: normal symbol `(\S+)')");
    std::vector<Binding> bindings;
    // A symbol gets in here once any reference in the trace was bound to the program or a
    // libquillo- library.
    std::set<std::string> ours;  // the symbols the program and its parts define
    std::istringstream lines(outcome.err);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, binding)) continue;
        bindings.push_back({match[1].str(), match[2].str(), match[3].str()});
        if (isOurs(bindings.back().to)) ours.insert(bindings.back().symbol);
    }
    std::map<std::string, int> boundTo;  // how many of a bundle's references went to each of ours
    // A second pass, because `ours` must be complete first: a bundle's reference may stand in the
    // trace before the line that shows the symbol to be one of ours.
    for (const Binding& b : bindings) {
        if (!isBundle(b.from) || !ours.count(b.symbol)) continue;
        EXPECT_TRUE(isOurs(b.to)) << b.from << " bound its own " << b.symbol;
        ++boundTo[b.to.filename().string()];
    }
    // These also guard the loop above, which would pass without checking anything if no line
    // matched. A file that no bundle was bound to reads as 0 from the map and fails here.
    EXPECT_GT(boundTo["quillo"], 0);
    EXPECT_GT(boundTo["libquillo-plugins.so"], 0);
    EXPECT_GT(boundTo["libquillo-platform.so"], 0);
    EXPECT_GT(boundTo["libquillo-net.so"], 0);
}

}  // namespace
