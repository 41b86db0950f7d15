/*
 * Runs the built quillo program's plugins command as a child process and compares its exit code,
 * standard output and standard error with exact text or parsed JSON. Each test goes through
 * runQuillo, which builds one shell command line, reads standard output through a pipe and gathers
 * standard error through a temporary file. The cases go from a full text listing and localized
 * JSON to a directory with one unusable bundle and a directory that does not exist.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the shell could not be started or did not exit normally, a value no real exit
    // code (0 to 255) can take.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of the argument. Inside single quotes only the quote itself is special, so
// each one closes the text, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& argument) {
    std::string text = "'";
    for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// Runs the real quillo program with the arguments.
Outcome runQuillo(const std::vector<std::string>& arguments) {
    // popen carries a single stream, so standard error takes the way over a file. The process id
    // keeps test processes that run at the same time apart.
    const fs::path errors = fs::temp_directory_path() / ("quillo-plugins-" + std::to_string(::getpid()) + ".err");
    std::string command = quoted(QUILLO_EXECUTABLE);
    for (const auto& argument : arguments) command += " " + quoted(argument);
    command += " 2>" + quoted(errors.string());

    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    // Reads until the end of the stream before pclose, so the child can't be stuck on a full pipe
    // or lose its reader halfway.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, got);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code, so it has to be unpacked first.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream err;
    // An empty file sets the fail bit on err, but str() still yields the empty string that the
    // tests compare with.
    err << std::ifstream(errors).rdbuf();
    outcome.err = err.str();
    fs::remove(errors);
    return outcome;
}

TEST(PluginsCommand, ListsTheBundlesOfTheGivenDirectory) {
    const auto outcome = runQuillo({"--lang", "en", "--plugins", QUILLO_TEST_PLUGIN_DIR, "plugins"});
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
    const auto outcome = runQuillo({"plugins", "--json", "--plugins", QUILLO_TEST_PLUGIN_DIR, "--lang", "zh-Hans"});
    // Stops here on failure, because parsing output that is not JSON would throw and hide the
    // message.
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
    // An empty folder with the bundle suffix: it is taken for a bundle but has no manifest.
    fs::create_directories(directory / "Broken.plugin");

    const auto outcome = runQuillo({"--lang", "en", "--plugins", directory.string(), "plugins", "--json"});
    // One bad bundle makes the exit code 1 even though the good one is still listed.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "quillo: cannot load " + (directory / "Broken.plugin").string() + ": no manifest.json\n");
    const auto document = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(document["plugins"].size(), 1u);
    EXPECT_EQ(document["plugins"][0]["identifier"], "TestFinder");
    EXPECT_EQ(document["failures"][0]["reason"], "no manifest.json");
    fs::remove_all(directory);
}

TEST(PluginsCommand, FailsWhenThePlugInDirectoryIsMissing) {
    const auto outcome = runQuillo({"--plugins", "/nonexistent/plugins", "plugins"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quillo: no plug-in directory; looked in /nonexistent/plugins\n");
}

}  // namespace
