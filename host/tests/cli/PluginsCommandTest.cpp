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

// Where every reference went in the program that `quillo` ran in its place (LD_DEBUG=bindings,
// files, all bound at load).
struct Bindings {
    std::map<std::string, std::set<fs::path>> definedIn;  // each symbol, the files references went to
    std::map<fs::path, std::map<fs::path, int>> references;  // from each file (a bundle as "bundle"), to each file
    std::vector<std::string> netLoads;  // how the network part was loaded: needed or dynamically loaded
};

Bindings bindingsOf(const std::string& debugOutput) {
    const std::regex binding(R"(binding file (\S+) \[0\] to (\S+) \[0\]: normal symbol `(\S+)')");
    const std::regex loaded(R"(file=(\S+) \[0\];  (needed|dynamically loaded) by )");
    Bindings found;
    std::istringstream lines(debugOutput);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, loaded) && fs::path(match[1].str()).filename() == "libquillo-net.so") {
            found.netLoads.push_back(match[2].str());  // by the core, or by a sanitizer's dlopen
        }
        if (!std::regex_search(line, match, binding)) continue;
        const fs::path from = match[1].str(), to = match[2].str();
        found.definedIn[match[3].str()].insert(to.filename());
        ++found.references[from.parent_path().extension() == ".plugin" ? "bundle" : from.filename()][to.filename()];
    }
    return found;
}

// The output of the program `quillo` ran in its place, which it loaded; `quillo` itself never
// loads the shared library.
std::string commandProgramOutput(const QuilloProgram& outcome, const std::string& program) {
    const std::string started = "transferring control: ";  // the end of a program's loading
    const size_t quillo = outcome.err.find(started);
    EXPECT_NE(outcome.err.find(started, quillo + 1), std::string::npos) << "one program ran";
    EXPECT_EQ(outcome.err.substr(0, quillo).find("libquillo.so.0"), std::string::npos);
    EXPECT_NE(outcome.err.find(program, quillo), std::string::npos);
    return quillo == std::string::npos ? "" : outcome.err.substr(quillo);
}

// Each symbol that the shared library or the platform's core defines bound to it alone, whoever
// refers to it (the program, the bundles, the parts loaded on first use): the process holds one
// copy of their objects.
void expectOneCopyEach(const Bindings& bindings) {
    std::map<fs::path, size_t> symbolsOf;
    for (const auto& [symbol, files] : bindings.definedIn) {
        for (const fs::path file : {"libquillo.so.0", "libquillo-platform.so"}) {
            if (!files.count(file)) continue;
            ++symbolsOf[file];
            EXPECT_EQ(files, std::set<fs::path>{file}) << symbol;
        }
    }
    EXPECT_GT(symbolsOf["libquillo.so.0"], 100u);
    EXPECT_GT(symbolsOf["libquillo-platform.so"], 100u);
}

// The process that loaded the real bundles holds one copy of the shared library and the core,
// which the bundles reach by linking them; listing them loads nothing from a site, so the
// network part stays unloaded.
TEST(PluginsCommand, EachProcessHasOneCopyOfTheSharedLibrary) {
    const auto outcome = QuilloProgram::run({"--lang", "en", "plugins"}, {"LD_DEBUG=bindings,files", "LD_BIND_NOW=1"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.substr(0, 2000);
    const Bindings bindings = bindingsOf(commandProgramOutput(outcome, "quillo-plugins"));
    expectOneCopyEach(bindings);
    for (const char* file : {"libquillo.so.0", "libquillo-platform.so"}) {
        EXPECT_GT(bindings.references.at("bundle").count(file), 0u) << file;
    }
    EXPECT_EQ(bindings.netLoads, std::vector<std::string>{});
}

// A lookup loads the network part once, never linked (the core opens it); it binds to the core's copy.
TEST(PluginsCommand, ALookupLoadsTheNetworkPartOnceNeverLinked) {
    const auto outcome = QuilloProgram::run(
        {"--lang", "en", "--set", "LrclibURLBase=http://127.0.0.1:9/", "find", "--source", "lrclib", "River", "Mara"},
        {"LD_DEBUG=bindings,files", "LD_BIND_NOW=1"});
    ASSERT_EQ(outcome.exitCode, 1) << outcome.err.substr(0, 2000);  // nothing listens there
    const Bindings bindings = bindingsOf(commandProgramOutput(outcome, "quillo-plugins"));
    expectOneCopyEach(bindings);
    EXPECT_EQ(bindings.netLoads, std::vector<std::string>{"dynamically loaded"});
    ASSERT_TRUE(bindings.references.count("libquillo-net.so"));
    EXPECT_GT(bindings.references.at("libquillo-net.so").count("libquillo-platform.so"), 0u);
}

}  // namespace
