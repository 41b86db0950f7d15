/*
 * Checks that the host's font and greeting-flag accessors read and write the process-wide standard
 * UserDefaults, and that writes reach the JSON file behind it. A test writes a defaults file into
 * a fresh temporary folder, loads it and calls the accessors; where persistence matters it parses
 * the file again. Because the defaults object outlives a test, it is reset in tear-down, and also
 * before another file is loaded within a test.
 */
#include "trv/HostDefaultsServices.h"

#include "platform/settings/UserDefaults.h"
#include "services/HostSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;
using platform::UserDefaults;

namespace {

// The standard defaults on a file of their own, with the host's settings declared as the
// program declares them; given back at the end.
class DefaultsServices : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().declare(quillo::settings::table);
        std::string name = (fs::temp_directory_path() / "quillo-services-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so name must be a writable buffer and folder can
        // be taken from it only after the call.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        path = (folder / "defaults.json").string();
    }
    void TearDown() override {
        UserDefaults::standard().reset();
        fs::remove_all(folder);
    }
    void use(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadFile reads it.
        std::ofstream(path) << text;
        UserDefaults::standard().loadFile(path);
    }
    json file() const { return json::parse(std::ifstream(path)); }

    fs::path folder;
    std::string path;
};

TEST_F(DefaultsServices, FontsComeFromTheDefaultsOrTheBuiltIns) {
    use("{}");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Sans 24");
    EXPECT_EQ(quillo::lyricsIdeoFont(), "WenQuanYi Micro Hei 24");

    use(R"({"lyricsFont": "DejaVu Serif 18", "lyricsIdeoFont": "Noto Sans CJK SC 20"})");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Serif 18");
    EXPECT_EQ(quillo::lyricsIdeoFont(), "Noto Sans CJK SC 20");
    UserDefaults::standard().set("lyricsFont", "DejaVu Sans Mono 12");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Sans Mono 12");

    UserDefaults::standard().reset();
    // An empty font name gives the built-in font, just as a missing key does.
    use(R"({"lyricsFont": "", "lyricsIdeoFont": ""})");
    EXPECT_EQ(quillo::lyricsFont(), "DejaVu Sans 24");
    EXPECT_EQ(quillo::lyricsIdeoFont(), "WenQuanYi Micro Hei 24");
}

TEST_F(DefaultsServices, GreetingFlagsArePersistedBesideTheOtherKeys) {
    use(R"({"birthday": "05-20"})");
    const struct {
        bool (*get)();
        void (*set)(bool);
        const char* key;
    } flags[] = {
        {quillo::senseBirthdayBlessed, quillo::setSenseBirthdayBlessed, "senseBirthdayBlessed"},
        {quillo::senseChineseNewYearBlessed, quillo::setSenseChineseNewYearBlessed, "senseChineseNewYearBlessed"},
        {quillo::senseGregorianNewYearBlessed, quillo::setSenseGregorianNewYearBlessed, "senseGregorianNewYearBlessed"},
    };
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.key);
        EXPECT_FALSE(flag.get());
        flag.set(true);
        EXPECT_TRUE(flag.get());
        EXPECT_EQ(file()[flag.key], true);
        // Dropping the values in memory and loading the file again makes the next read depend on
        // what the setter wrote to disk.
        UserDefaults::standard().reset();
        UserDefaults::standard().loadFile(path);
        EXPECT_TRUE(flag.get()) << "read back from the file";
        flag.set(false);
        EXPECT_EQ(file()[flag.key], false);
    }
    // This key was in the file before the six writes above, so a save must keep keys it did not
    // change.
    EXPECT_EQ(file()["birthday"], "05-20");
}

TEST_F(DefaultsServices, AFlagOfTheWrongTypeCountsAsNotSet) {
    testing::internal::CaptureStderr();
    use(R"({"senseBirthdayBlessed": "yes"})");
    // The capture ends before the getter runs, so the message naming the key has to come from
    // loading the file.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("senseBirthdayBlessed"), std::string::npos);
    EXPECT_FALSE(quillo::senseBirthdayBlessed());
}

}  // namespace
