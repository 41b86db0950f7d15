// Defaults files built to hurt the reader: deep nesting that a recursive writer or copy would
// overflow the stack on, refused like any unreadable file and never overwritten; and paths that
// name no regular file, read without waiting and never replaced.
#include "platform/settings/UserDefaults.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::UserDefaults;

namespace {

class HostileDefaultsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "quillo-hostile-defaults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        path = (folder / "defaults.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A defaults file holding a font and a value nested `depth` lists deep.
    std::string nested(size_t depth) const {
        return R"({"lyricsFont": "Serif 12", "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    }

    fs::path folder;
    std::string path;
};

TEST_F(HostileDefaultsFile, DeepNestingIsRefusedAndNeverOverwritten) {
    const std::string text = nested(200000);
    std::ofstream(path, std::ios::binary) << text;

    ::testing::internal::CaptureStderr();
    UserDefaults defaults(path);
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("nested deeper"), std::string::npos) << messages;
    EXPECT_NE(messages.find("not overwritten"), std::string::npos) << messages;
    EXPECT_FALSE(defaults.string("lyricsFont"));

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(defaults.persist("senseBirthdayBlessed", true));
    messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "") << "told once, when it was read";
    EXPECT_EQ(contents(), text);
    EXPECT_EQ(defaults.boolean("senseBirthdayBlessed"), true);
}

TEST_F(HostileDefaultsFile, ModestNestingIsReadAndKeptByAWrite) {
    std::ofstream(path, std::ios::binary) << nested(16);
    UserDefaults defaults(path);
    EXPECT_EQ(defaults.string("lyricsFont"), "Serif 12");
    EXPECT_TRUE(defaults.persist("senseBirthdayBlessed", true));
    EXPECT_EQ(UserDefaults(path).value("deep"), nlohmann::json::parse(nested(16))["deep"]);
}

// A FIFO (no writer), a device and a link to nothing yet as the settings file. The first two are
// read as they are without waiting, give no settings and are never replaced, which is said
// once; the link gets its target made, and stays a link.
TEST(SettingsPathOfAnotherKind, OnlyARegularFileIsEverWritten) {
    platform::testing::TemporaryFolder temporary("quillo-settings-kinds");
    const fs::path& folder = temporary.path();
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink("real.json", folder / "dangling.json");
    const auto device = temporary.nullDevice("null");
    const struct {
        const char* name;
        fs::path path;
        bool written;
    } cases[] = {
        {"a FIFO",            folder / "fifo",          false},
        {"a device",          device.value_or(""),      false},
        {"a link to nothing", folder / "dangling.json", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path.empty()) continue;  // no device can be made here
        ::testing::internal::CaptureStderr();
        UserDefaults defaults(c.path.string());
        EXPECT_FALSE(defaults.value("lyricsFont"));
        const bool first = defaults.persist("senseBirthdayBlessed", true);
        const bool second = defaults.persist("senseChineseNewYearBlessed", true);
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(first, c.written);
        EXPECT_EQ(second, c.written);
        EXPECT_EQ(defaults.boolean("senseChineseNewYearBlessed"), true);
        if (c.written) {
            EXPECT_EQ(messages, "");
            EXPECT_TRUE(fs::is_symlink(c.path));
            std::ifstream real(folder / "real.json");
            EXPECT_EQ(nlohmann::json::parse(real),
                      (nlohmann::json{{"senseBirthdayBlessed", true}, {"senseChineseNewYearBlessed", true}}));
            continue;
        }
        EXPECT_NE(messages.find(c.path.string() + " is not a regular file"), std::string::npos) << messages;
        EXPECT_EQ(messages.find('\n'), messages.size() - 1) << "told once: " << messages;
        EXPECT_FALSE(fs::is_regular_file(c.path));
    }
    std::vector<std::string> expected = {"dangling.json", "fifo", "real.json", "real.json.lock"};  // locked where the link ends
    if (device) expected.emplace_back("null");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(temporary.names(), expected) << "no lock file beside the FIFO or the device";
}

}  // namespace
