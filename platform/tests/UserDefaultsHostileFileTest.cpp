// Defaults files built to hurt the reader: deep nesting that a recursive writer or copy would
// overflow the stack on. Refused like any unreadable file, and never overwritten.
#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
