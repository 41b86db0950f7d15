/*
 * Tests how Bundle chooses a localization, opens a bundle directory, looks up texts in it and
 * refuses broken ones. BundleFolder gives each test its own directory, which the test fills
 * through write before Bundle::open reads it. The preferred languages travel through the
 * process-wide standard UserDefaults, so they can change between two lookups in the same open
 * bundle. Broken bundles are listed as data, each with the files to write and the reason expected.
 */
#include "platform/bundle/Bundle.h"
#include "platform/settings/UserDefaults.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Bundle;

struct PreferenceCase {
    std::vector<std::string> preferences;
    const char* chosen;
};

class LocalizationForPreferences : public testing::TestWithParam<PreferenceCase> {};

TEST_P(LocalizationForPreferences, TakesTheFirstPreferenceThatMatches) {
    const std::vector<std::string> available{"en", "ja", "zh-Hans", "zh-Hant"};
    EXPECT_EQ(Bundle::localizationForPreferences(available, GetParam().preferences), GetParam().chosen);
}

// "zh-Hant-HK" and "ja-JP" match a localization that lacks their region. Plain "zh" matches
// neither Chinese localization, so the next preference, "ja", is taken. Where nothing matches, the
// result is "en".
INSTANTIATE_TEST_SUITE_P(Preferences, LocalizationForPreferences, testing::Values(
    PreferenceCase{{"zh-Hans"},               "zh-Hans"},
    PreferenceCase{{"zh-Hant-HK"},            "zh-Hant"},
    PreferenceCase{{"ja-JP"},                 "ja"},
    PreferenceCase{{"en-GB", "ja"},           "en"},
    PreferenceCase{{"fr", "ja", "zh-Hans"},   "ja"},
    PreferenceCase{{"zh", "ja"},              "ja"},
    PreferenceCase{{"fr", "de-CH"},           "en"},
    PreferenceCase{{""},                      "en"},
    PreferenceCase{{},                        "en"}));

// The result need not be in the available list: only "de" is offered here.
TEST(LocalizationForPreferences, FallsBackToEnglishEvenWhenTheBundleHasNone) {
    EXPECT_EQ(Bundle::localizationForPreferences({"de"}, {"fr"}), "en");
}

// A bundle directory in a fresh temporary folder, written file by file.
class BundleFolder : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(bundle()); }
    // Languages set by one test would otherwise still be in force in the next.
    void TearDown() override { platform::UserDefaults::standard().reset(); }

    fs::path bundle() const { return folder_ / "Sample.plugin"; }
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((bundle() / relative).parent_path());
        // The stream is a temporary, so the text is flushed and the file closed when the statement
        // ends, before a test opens the bundle.
        std::ofstream(bundle() / relative, std::ios::binary) << text;
    }
    // The tables differ on purpose of the lookups: "Top" exists in English only, and Japanese has
    // no Sample table, just Other.
    void writeValidBundle() const {
        write("manifest.json", R"({"principalClass": "TFSample", "executable": "Sample.so"})");
        // An empty file is enough: the tests expect open to succeed although this is no loadable
        // library.
        write("Sample.so", "");
        write("Resources/en.lproj/Sample.json", R"({"Sample": "Sample", "Top": "Top songs"})");
        write("Resources/zh-Hans.lproj/Sample.json", R"({"Sample": "样例"})");
        write("Resources/ja.lproj/Other.json", R"({"Sample": "サンプル"})");
    }
    static void prefer(std::vector<std::string> languages) {
        // set changes memory only, so no settings file is written.
        platform::UserDefaults::standard().set("AppleLanguages", languages);
    }

    platform::testing::TemporaryFolder folder_{"bundle-test"};
};

TEST_F(BundleFolder, ReadsTheManifest) {
    writeValidBundle();
    std::string error;
    const auto opened = Bundle::open(bundle(), error);
    // Stops the test here on failure, since the lines below dereference opened.
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(opened->name(), "Sample");
    EXPECT_EQ(opened->principalClass(), "TFSample");
    EXPECT_EQ(opened->executablePath(), bundle() / "Sample.so");
    // Expected in sorted order, not in the order in which the tables were written.
    EXPECT_EQ(opened->localizations(), (std::vector<std::string>{"en", "ja", "zh-Hans"}));
}

TEST_F(BundleFolder, LooksUpTheTableOfTheLanguageTheUserPrefersNow) {
    writeValidBundle();
    std::string error;
    const auto opened = Bundle::open(bundle(), error);
    ASSERT_TRUE(opened) << error;

    prefer({"zh-Hans-CN", "en"});
    EXPECT_EQ(opened->localizedString("Sample", "Sample"), "样例");
    // The key comes back, not the English "Top songs": a missing entry does not fall back to
    // another language.
    EXPECT_EQ(opened->localizedString("Top", "Sample"), "Top") << "the chosen table has no entry";

    // No French tables exist, so English is chosen as a whole and "Top" now has its text.
    prefer({"fr"});
    EXPECT_EQ(opened->localizedString("Sample", "Sample"), "Sample");
    EXPECT_EQ(opened->localizedString("Top", "Sample"), "Top songs");

    prefer({"ja"});
    EXPECT_EQ(opened->localizedString("Sample", "Sample"), "Sample") << "Japanese has only another table";
    // The same language finds its text once the table it does have is named.
    EXPECT_EQ(opened->localizedString("Sample", "Other"), "サンプル");

    // The languages count up to an entry that is no language.
    platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({"zh-Hans", 5}));
    // UserDefaults::stringArray returns an empty list for such a mixed value, which would lead to
    // the English text here.
    EXPECT_EQ(opened->localizedString("Sample", "Sample"), "样例");
    platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({"fr", nullptr, "zh-Hans"}));
    // Were the null skipped, "zh-Hans" would match and give "样例".
    EXPECT_EQ(opened->localizedString("Sample", "Sample"), "Sample");
}

// No Resources folder is written, and opening must still succeed.
TEST_F(BundleFolder, WithoutTablesEveryKeyIsItsOwnText) {
    write("manifest.json", R"({"principalClass": "TFSample", "executable": "Sample.so"})");
    write("Sample.so", "");
    std::string error;
    const auto opened = Bundle::open(bundle(), error);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(opened->localizedString("Top Songs(zh, en, jp, kr)", "Sample"), "Top Songs(zh, en, jp, kr)");
}

// files holds pairs of relative path and text; reason is a part of the expected message.
struct BrokenCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* reason;
};

// BundleFolder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenBundle : public BundleFolder, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBundle, IsRefusedWithItsReason) {
    for (const auto& [path, text] : GetParam().files) write(path, text);
    std::string error;
    EXPECT_FALSE(Bundle::open(bundle(), error)) << GetParam().what;
    // Only a part is compared, so the message may say more around it.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << GetParam().what << ": " << error;
}

// Present in the cases about the manifest's form, the class and the tables, so that a missing
// executable cannot be what refuses them.
const std::pair<std::string, std::string> kSharedObject{"Sample.so", ""};

// The table cases have a complete manifest and executable, so open itself must parse the tables,
// not the first lookup. 1e999 is well-formed JSON but exceeds double's range, and is expected to
// be refused with the same words as a syntax error.
INSTANTIATE_TEST_SUITE_P(Bundles, BrokenBundle, testing::Values(
    BrokenCase{"no manifest",          {kSharedObject},                                                   "no manifest.json"},
    BrokenCase{"manifest not JSON",    {{"manifest.json", "{principalClass"}, kSharedObject},             "manifest.json is not valid JSON"},
    BrokenCase{"manifest a list",      {{"manifest.json", "[]"}, kSharedObject},                          "manifest.json is not a JSON object"},
    BrokenCase{"no principal class",   {{"manifest.json", R"({"executable": "Sample.so"})"}, kSharedObject}, "must name a \"principalClass\""},
    BrokenCase{"class not a text",     {{"manifest.json", R"({"principalClass": 1, "executable": "Sample.so"})"}, kSharedObject}, "must name"},
    BrokenCase{"executable outside",   {{"manifest.json", R"({"principalClass": "A", "executable": "../Sample.so"})"}}, "is not a file name inside the bundle"},
    BrokenCase{"executable missing",   {{"manifest.json", R"({"principalClass": "A", "executable": "Other.so"})"}}, "the executable Other.so is missing"},
    BrokenCase{"table not JSON",       {{"manifest.json", R"({"principalClass": "A", "executable": "Sample.so"})"}, kSharedObject,
                                        {"Resources/en.lproj/Sample.json", "{\"a\":"}},                   "Resources/en.lproj/Sample.json is not valid JSON"},
    BrokenCase{"number out of range",  {{"manifest.json", R"({"principalClass": "A", "executable": "Sample.so"})"}, kSharedObject,
                                        {"Resources/en.lproj/Sample.json", R"({"a": 1e999})"}},           "Resources/en.lproj/Sample.json is not valid JSON"},
    BrokenCase{"table entry a number", {{"manifest.json", R"({"principalClass": "A", "executable": "Sample.so"})"}, kSharedObject,
                                        {"Resources/en.lproj/Sample.json", R"({"a": 2})"}},               "the entry \"a\" is not a text"}));

TEST(BundleOpen, RefusesAMissingDirectoryAndAFile) {
    std::string error;
    EXPECT_FALSE(Bundle::open("/nonexistent/Nothing.plugin", error));
    EXPECT_EQ(error, "no such directory");
    // On Linux this path leads to the running program, a file that exists without any setup. The
    // second call must replace the text that the first left in error.
    EXPECT_FALSE(Bundle::open("/proc/self/exe", error));
    EXPECT_EQ(error, "not a directory");
}

}  // namespace
