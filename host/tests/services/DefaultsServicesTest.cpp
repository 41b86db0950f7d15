/*
 * Checks the settings the host hands out: the lyrics fonts, with their built-in fallbacks, and the
 * three greeting flags. Each test writes a settings file in a temporary folder and loads it into
 * the process-wide defaults, with XDG_STATE_HOME pointing into the same folder. Fonts are only
 * read, whereas flags are written to a state file, which then takes precedence over the settings
 * file.
 */
#include "trv/HostDefaultsServices.h"

#include "platform/settings/UserDefaults.h"
#include "services/HostSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;
using platform::UserDefaults;

namespace {

// The standard defaults on a file of their own, with the host's settings declared as the
// program declares them, and a greeting state of their own; given back at the end.
class DefaultsServices : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().declare(quillo::settings::table);
        // mkdtemp replaces the X's in place, so it needs a writable string, and the folder is
        // taken from it only afterwards.
        std::string name = (fs::temp_directory_path() / "quillo-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        path = (folder / "defaults.json").string();
        // Stays empty when the variable is not set, so that TearDown can unset it again instead of
        // leaving it as an empty string.
        if (const char* given = std::getenv("XDG_STATE_HOME")) stateHome = given;
        ASSERT_EQ(::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1), 0);
    }
    void TearDown() override {
        UserDefaults::standard().reset();
        fs::remove_all(folder);
        if (stateHome) ::setenv("XDG_STATE_HOME", stateHome->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
    }
    // The temporary stream is closed before loadFile reads the path. Values set earlier in a test
    // are not cleared here; that takes a reset().
    void use(const std::string& text) {
        std::ofstream(path) << text;
        UserDefaults::standard().loadFile(path);
    }
    json file() const { return json::parse(std::ifstream(path)); }

    fs::path folder;
    std::string path;
    std::optional<std::string> stateHome;  // the environment's, given back
};

TEST_F(DefaultsServices, FontsComeFromTheDefaultsOrTheBuiltIns) {
    use("{}");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Sans 24");
    EXPECT_EQ(quillo::lyricsIdeoFont(), "WenQuanYi Micro Hei 24");

    use(R"({"lyricsFont": "DejaVu Serif 18", "lyricsIdeoFont": "Noto Sans CJK SC 20"})");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Serif 18");
    EXPECT_EQ(quillo::lyricsIdeoFont(), "Noto Sans CJK SC 20");
    // A value set in the program wins over the one loaded from the file.
    UserDefaults::standard().set("lyricsFont", "DejaVu Sans Mono 12");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Sans Mono 12");

    // Drops the font set above, which would otherwise hide the file's empty string.
    UserDefaults::standard().reset();
    use(R"({"lyricsFont": "", "lyricsIdeoFont": ""})");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Sans 24");
    EXPECT_EQ(quillo::lyricsIdeoFont(), "WenQuanYi Micro Hei 24");
}

// The flags are state of quillo's own: kept in XDG_STATE_HOME, never written into the settings
// file the user edits; one left there by an earlier version is read until the state has its own.
TEST_F(DefaultsServices, GreetingFlagsAreKeptAsStateAndTheSettingsFileIsNeverWritten) {
    // The double space is deliberate: parsing the file and writing it out again would lose it, so
    // the comparison at the end would notice even a rewrite with equal values.
    const std::string settings = R"({"birthday": "05-20",  "senseGregorianNewYearBlessed": true})";
    use(settings);
    const fs::path state = folder / "state" / "quillo" / "greetings.json";
    const struct {
        bool (*get)();
        void (*set)(bool);
        const char* key;
        // What the settings file above says, and so what the flag reads before the state holds a
        // value.
        bool leftByAnEarlierVersion;
    } flags[] = {
        {quillo::senseBirthdayBlessed, quillo::setSenseBirthdayBlessed, "senseBirthdayBlessed", false},
        {quillo::senseChineseNewYearBlessed, quillo::setSenseChineseNewYearBlessed, "senseChineseNewYearBlessed", false},
        {quillo::senseGregorianNewYearBlessed, quillo::setSenseGregorianNewYearBlessed, "senseGregorianNewYearBlessed", true},
    };
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.key);
        EXPECT_EQ(flag.get(), flag.leftByAnEarlierVersion);
        // Each flag is turned to the opposite of its start. For the Gregorian one that is true to
        // false, which shows that a stored false still beats the true in the settings file.
        flag.set(!flag.leftByAnEarlierVersion);
        EXPECT_EQ(flag.get(), !flag.leftByAnEarlierVersion);
        // Read straight from disk, so the setter must have written the state by the time it
        // returns.
        EXPECT_EQ(json::parse(std::ifstream(state))[flag.key], !flag.leftByAnEarlierVersion);
        // Clearing and reloading stands in for a restart: what was held in memory is gone, and the
        // settings file offers its old value again.
        UserDefaults::standard().reset();
        UserDefaults::standard().loadFile(path);
        EXPECT_EQ(flag.get(), !flag.leftByAnEarlierVersion) << "read back from the state";
    }
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), settings) << "the settings file as the user wrote it";
}

TEST_F(DefaultsServices, AFlagOfTheWrongTypeCountsAsNotSet) {
    // Capturing starts before the load because that is when the complaint about the string "yes"
    // is printed.
    testing::internal::CaptureStderr();
    use(R"({"senseBirthdayBlessed": "yes"})");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("senseBirthdayBlessed"), std::string::npos);
    EXPECT_FALSE(quillo::senseBirthdayBlessed());
}

}  // namespace
