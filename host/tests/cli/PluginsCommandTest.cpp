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

TEST(PluginsCommand, ReportsWhatItCannotLoadAndListsTheRest) {
    const fs::path directory = fs::temp_directory_path() / ("quillo-plugins-dir-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    fs::copy(fs::path(QUILLO_TEST_PLUGIN_DIR) / "TestFinder.plugin", directory / "TestFinder.plugin",
             fs::copy_options::recursive);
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

// Where every reference went in the process that loaded the real bundles (LD_DEBUG=bindings,
// all bound at load): each symbol that the shared library defines to it alone, whoever refers
// to it (the program, the bundles, the platform's libraries), so the process holds one copy of
// its objects; and the bundles reach it, and the platform's libraries, by linking them. `quillo`
// itself, which runs the program of the command in its place, never loads it.
TEST(PluginsCommand, EachProcessHasOneCopyOfTheSharedLibrary) {
    const auto outcome = QuilloProgram::run({"--lang", "en", "plugins"}, {"LD_DEBUG=bindings,files", "LD_BIND_NOW=1"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.substr(0, 2000);
    const std::string started = "transferring control: ";  // the end of a program's loading
    const size_t quillo = outcome.err.find(started);
    const size_t plugins = outcome.err.find(started, quillo + 1);
    ASSERT_NE(plugins, std::string::npos) << "one program ran";
    EXPECT_EQ(outcome.err.substr(0, quillo).find("libquillo.so.0"), std::string::npos);
    EXPECT_NE(outcome.err.find("quillo-plugins", quillo), std::string::npos);

    const std::regex binding(R"(binding file (\S+) \[0\] to (\S+) \[0\]: normal symbol `(\S+)')");
    const fs::path shared = "libquillo.so.0";
    std::map<std::string, std::set<fs::path>> definedIn;  // each symbol, the files references went to
    std::map<std::string, int> fromBundles;  // how many of the bundles' references went to each file
    std::istringstream lines(outcome.err.substr(quillo));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, binding)) continue;
        const fs::path from = match[1].str(), to = match[2].str();
        definedIn[match[3].str()].insert(to.filename());
        if (from.parent_path().extension() == ".plugin") ++fromBundles[to.filename().string()];
    }
    size_t sharedSymbols = 0;
    for (const auto& [symbol, files] : definedIn) {
        if (!files.count(shared)) continue;
        ++sharedSymbols;
        EXPECT_EQ(files, std::set<fs::path>{shared}) << symbol;
    }
    EXPECT_GT(sharedSymbols, 100u);
    for (const char* file : {"libquillo.so.0", "libquillo-platform.so", "libquillo-net.so"}) {
        EXPECT_GT(fromBundles[file], 0) << file;
    }
}

}  // namespace
