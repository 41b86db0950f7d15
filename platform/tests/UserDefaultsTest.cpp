/*
 * Checks a settings store kept in a JSON file against real files: what it reads, what it reports
 * on standard error and what it writes back. The file fixture gives a test its own folder; the
 * test writes a defaults file there, opens a store on it and compares values, captured messages
 * and the text left on disk. The later tests use the one shared standard() object, which they
 * steer through environment variables and reset(). Tests that depend on the locale set LANGUAGE
 * first and unset it when done.
 */
#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;
using platform::UserDefaults;

namespace {

using platform::Setting;
using platform::SettingKind;

// Settings of a program, as its parts would declare them.
constexpr Setting kSettings[] = {
    {"lyricsFont", SettingKind::text, "", "a font"},
    {"lyricsIdeoFont", SettingKind::text, "", "another font"},
    {"senseBirthdayBlessed", SettingKind::flag, "", "a flag"},
    {"senseChineseNewYearBlessed", SettingKind::flag, "", ""},
    {"MercuryVendorNames", SettingKind::textList, "", "some names"},
};

// Gives a test a new folder, with path naming a defaults file in it that does not exist yet. The
// helpers look path up when they are called, so a test may point it elsewhere before open().
class UserDefaultsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "quillo-defaults-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so name must be a writable string
        // and is copied to folder only afterwards.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        path = (folder / "defaults.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next step reads it.
    void write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    // Gives an empty string when the file is missing.
    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // json::parse throws on empty or broken text, so a missing file fails the test here and is not
    // mistaken for an empty object.
    json contentsAsJSON() const { return json::parse(contents()); }

    // A defaults object made on the file with kSettings declared, with what it wrote on
    // standard error.
    std::unique_ptr<UserDefaults> open(std::string& messages) const {
        ::testing::internal::CaptureStderr();
        // Both calls belong inside the capture: a broken file is reported when it is read, a value
        // of the wrong declared kind once its setting is declared.
        auto defaults = std::make_unique<UserDefaults>(path);
        defaults->declare(kSettings);
        messages = ::testing::internal::GetCapturedStderr();
        return defaults;
    }

    fs::path folder;
    std::string path;
};

TEST_F(UserDefaultsFile, MissingFileIsEmptyAndPersistMakesIt) {
    // Removes the folder SetUp made, so persist() has two levels of folders to create. Both lie
    // below folder, so TearDown still clears them.
    fs::remove(folder);
    path = (folder / "quillo" / "defaults.json").string();
    std::string messages;
    auto defaults = open(messages);
    EXPECT_EQ(messages, "");
    EXPECT_FALSE(defaults->value("lyricsFont"));

    EXPECT_TRUE(defaults->persist("senseBirthdayBlessed", true));
    EXPECT_EQ(contentsAsJSON(), json({{"senseBirthdayBlessed", true}}));
    // A second object can know the value only from the file, which shows it was written and not
    // just remembered.
    EXPECT_EQ(UserDefaults(path).boolean("senseBirthdayBlessed"), true);
}

// Files that cannot be read as a JSON object: no key is read from them and they are never overwritten.
TEST_F(UserDefaultsFile, UnreadableFileIsReportedAndNeverOverwritten) {
    // The third text has bytes that are not UTF-8 and the fourth a number too large for a double,
    // so both fail although their brackets and quotes match. The last two parse, but their top
    // value is an array and a string.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"lyricsFont = Serif 12", "not valid JSON"},
        {"{\"lyricsFont\": \"Serif 12\",", "not valid JSON"},
        {"{\"lyricsFont\": \"\xff\xfe\"}", "not valid JSON"},
        {"{\"lyricsFont\": \"Serif 12\", \"size\": 1e999}", "not valid JSON"},
        {"[\"lyricsFont\", \"Serif 12\"]", "not a JSON object"},
        {"\"Serif 12\"", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        std::string messages;
        auto defaults = open(messages);
        EXPECT_NE(messages.find(path), std::string::npos) << messages;
        EXPECT_NE(messages.find(c.problem), std::string::npos) << messages;
        EXPECT_NE(messages.find("not overwritten"), std::string::npos) << messages;
        EXPECT_FALSE(defaults->value("lyricsFont"));

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(defaults->persist("senseBirthdayBlessed", true));
        messages = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(messages, "") << "told once, when it was read";
        EXPECT_EQ(contents(), c.text);
        // persist() returns false because the file was left alone, yet the object answers with the
        // new value from memory.
        EXPECT_EQ(defaults->boolean("senseBirthdayBlessed"), true);
    }
}

TEST_F(UserDefaultsFile, WrongTypesFallBackToDefaultsAndValidKeysStay) {
    ::setenv("LANGUAGE", "ja_JP.UTF-8", 1);
    // The first four keys have the wrong type, the next two are right, and somethingElse is not
    // declared, so its 5 passes unchecked.
    write(R"({"AppleLanguages": "fr", "lyricsFont": 12, "senseBirthdayBlessed": "yes",
              "MercuryVendorNames": ["a", 2], "lyricsIdeoFont": "Noto Sans CJK SC 20",
              "senseChineseNewYearBlessed": true, "somethingElse": 5})");
    std::string messages;
    auto defaults = open(messages);
    ::unsetenv("LANGUAGE");

    for (const char* key : {"AppleLanguages", "lyricsFont", "senseBirthdayBlessed", "MercuryVendorNames"}) {
        EXPECT_NE(messages.find(std::string("\"") + key + "\""), std::string::npos) << key << ": " << messages;
    }
    EXPECT_NE(messages.find(path), std::string::npos);
    EXPECT_FALSE(defaults->value("lyricsFont"));
    EXPECT_FALSE(defaults->value("senseBirthdayBlessed"));
    // One bad element refuses the whole list: ["a", 2] gives no names, not just "a".
    EXPECT_TRUE(defaults->stringArray("MercuryVendorNames").empty());
    ::setenv("LANGUAGE", "de_AT", 1);
    // LANGUAGE was ja_JP.UTF-8 while the file was read and is de_AT now. Expecting de-AT shows
    // that the fallback is worked out at the lookup and not fixed at loading.
    EXPECT_EQ(defaults->stringArray("AppleLanguages"), std::vector<std::string>{"de-AT"});
    ::unsetenv("LANGUAGE");

    EXPECT_EQ(defaults->string("lyricsIdeoFont"), "Noto Sans CJK SC 20");
    EXPECT_EQ(defaults->boolean("senseChineseNewYearBlessed"), true);
    EXPECT_EQ(defaults->value("somethingElse"), json(5));
}

// Only the first language is read, so only it must be a text; a list that does not begin with
// one is replaced by the locale's language.
TEST_F(UserDefaultsFile, OnlyTheFirstLanguageMustBeAText) {
    // Each case gives the JSON value of the key, the first language expected and whether a message
    // must name the key. An empty list is valid and means no language, so it gives nothing and not
    // the locale's de-AT.
    const struct {
        const char* languages;
        std::optional<std::string> first;
        bool refused;
    } cases[] = {
        {R"(["fr", 5])", "fr", false},       {R"(["zh-Hant", null, {"a": 1}])", "zh-Hant", false},
        {"[]", std::nullopt, false},         {R"([5, "fr"])", "de-AT", true},
        {R"([["fr"]])", "de-AT", true},      {R"("fr")", "de-AT", true},
    };
    ::setenv("LANGUAGE", "de_AT", 1);
    for (const auto& c : cases) {
        write(std::string(R"({"AppleLanguages": )") + c.languages + "}");
        std::string messages;
        const auto defaults = open(messages);
        EXPECT_EQ(defaults->firstString("AppleLanguages"), c.first) << c.languages;
        // Compares both ways: a refused list must be reported, and an accepted one such as ["fr",
        // 5] must cause no message.
        EXPECT_EQ(messages.find("\"AppleLanguages\"") != std::string::npos, c.refused) << c.languages << ": " << messages;
    }
    ::unsetenv("LANGUAGE");
}

TEST_F(UserDefaultsFile, OnlyDeclaredKindsAreCheckedInTheFileReadAndEveryLaterRead) {
    // With nothing declared, these values are neither right nor wrong; the declarations below make
    // size and name wrong and leave list right.
    write(R"({"size": "big", "name": 5, "list": ["a"]})");
    ::testing::internal::CaptureStderr();
    UserDefaults defaults(path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing declared beyond the platform's own";
    EXPECT_EQ(defaults.value("size"), json("big"));

    const Setting declared[] = {
        {"size", SettingKind::flag, "", "a flag"},
        {"name", SettingKind::text, "", "a text"},
        {"list", SettingKind::textList, "", "a list"},
    };
    ::testing::internal::CaptureStderr();
    // Declaring also checks what has already been read, so the text "big", readable a moment ago,
    // is gone afterwards.
    defaults.declare(declared);
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("\"size\" should be true or false, not \"big\""), std::string::npos) << messages;
    EXPECT_NE(messages.find("\"name\" should be a string, not 5"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("\"list\""), std::string::npos) << messages;
    EXPECT_FALSE(defaults.value("size"));
    EXPECT_EQ(defaults.stringArray("list"), std::vector<std::string>{"a"});

    // Were this second kind taken, the list ["a"] would now be reported as no flag, and so would
    // ["b"] in the read below.
    const Setting again[] = {{"list", SettingKind::flag, "", "stated twice"}};
    ::testing::internal::CaptureStderr();
    defaults.declare(again);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the first statement holds";

    write(R"({"size": true, "name": 7, "list": ["b"]})");
    ::testing::internal::CaptureStderr();
    // The declarations outlive the reload: name is refused again with its new value 7, while size
    // is now a proper flag and is accepted.
    defaults.loadFile(path);
    messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("\"name\" should be a string, not 7"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("\"size\""), std::string::npos) << messages;
    EXPECT_EQ(defaults.boolean("size"), true);
    EXPECT_EQ(defaults.stringArray("list"), std::vector<std::string>{"b"});
}

TEST_F(UserDefaultsFile, PersistKeepsEveryOtherKeyAndReplacesTheFile) {
    // "yes" is the wrong type for its flag, so the store ignores it when reading. It must still
    // come back unchanged when another key is written, like the nested object nobody declared.
    const json original = {{"lyricsFont", "Serif 12"}, {"senseBirthdayBlessed", "yes"}, {"nested", {{"a", {1, 2}}}}};
    write(original.dump());
    ::chmod(path.c_str(), 0640);
    std::string messages;
    auto defaults = open(messages);

    // Another program adds a key after we read the file.
    json changed = original;
    changed["birthday"] = "03-14";
    std::ofstream(path) << changed.dump();
    std::ifstream earlier(path);  // still reads the old file after a rename

    // The new key has to be merged into the file as it is now. Writing back the copy read by
    // open() would lose birthday.
    ASSERT_TRUE(defaults->persist("senseGregorianNewYearBlessed", true));
    json expected = changed;
    expected["senseGregorianNewYearBlessed"] = true;
    EXPECT_EQ(contentsAsJSON(), expected);
    // The stream was opened before persist() but is first read here, so a rewrite in place would
    // show the new key through it.
    EXPECT_EQ(json::parse(earlier), changed) << "the file was rewritten in place, not replaced";
    // A replacement is a new file with a mode of its own, so the old mode has to be carried over.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, hence the sort. The lock file stays behind, but no
    // temporary file may.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"defaults.json", "defaults.json.lock"}));
    // After the write the object also answers with the key the other program added.
    EXPECT_EQ(defaults->string("birthday"), "03-14");
}

TEST_F(UserDefaultsFile, PersistThroughASymbolicLinkKeepsTheLink) {
    const fs::path real = folder / "real.json";
    std::ofstream(real) << R"({"lyricsFont": "Serif 12"})";
    fs::create_symlink(real, path);
    // Renaming a new file onto path itself would put a plain file in place of the link, so the
    // write has to land on the link's target.
    ASSERT_TRUE(UserDefaults(path).persist("senseBirthdayBlessed", false));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(json::parse(std::ifstream(real)), json({{"lyricsFont", "Serif 12"}, {"senseBirthdayBlessed", false}}));
}

TEST_F(UserDefaultsFile, UnwritableFolderKeepsTheValueInMemory) {
    // A plain file in the folder's place stops even a superuser, whom permission bits would not.
    std::ofstream(folder / "quillo") << "a file where the folder should be";
    path = (folder / "quillo" / "defaults.json").string();
    std::string messages;
    auto defaults = open(messages);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(defaults->persist("senseBirthdayBlessed", true));
    messages += ::testing::internal::GetCapturedStderr();
    // Told once: on reading when the file cannot be read either, else on writing.
    const size_t told = messages.find(path);
    EXPECT_NE(told, std::string::npos) << messages;
    // Searching on from just past the first match finds a second mention of the path, if there is
    // one.
    EXPECT_EQ(messages.find(path, told + 1), std::string::npos) << messages;
    EXPECT_EQ(defaults->boolean("senseBirthdayBlessed"), true);
}

TEST_F(UserDefaultsFile, MemoryWinsOverTheFileUntilReset) {
    write(R"({"lyricsFont": "Serif 12", "lyricsIdeoFont": "Ming 12"})");
    UserDefaults defaults(path);
    defaults.set("lyricsFont", "Sans 30");
    // A removal hides the value in the file, and for AppleLanguages also the one derived from the
    // locale; it does not fall through to them.
    defaults.remove("lyricsIdeoFont");
    defaults.remove("AppleLanguages");
    EXPECT_EQ(defaults.string("lyricsFont"), "Sans 30");
    EXPECT_FALSE(defaults.value("lyricsIdeoFont"));
    EXPECT_FALSE(defaults.value("AppleLanguages"));

    write(R"({"lyricsFont": "Serif 14"})");
    // Forgets what was set and removed, then reads the file again. Serif 14 is the new text,
    // lyricsIdeoFont is absent because the file no longer has it, and the derived languages are
    // back.
    defaults.reset();
    EXPECT_EQ(defaults.string("lyricsFont"), "Serif 14");
    EXPECT_FALSE(defaults.value("lyricsIdeoFont"));
    EXPECT_TRUE(defaults.value("AppleLanguages"));
}

TEST_F(UserDefaultsFile, LoadFileReplacesTheFileInUse) {
    write(R"({"lyricsFont": "Serif 12"})");
    const std::string other = (folder / "other.json").string();
    std::ofstream(other) << R"({"lyricsIdeoFont": "Ming 12"})";
    UserDefaults defaults(path);
    defaults.loadFile(other);
    EXPECT_FALSE(defaults.value("lyricsFont"));
    EXPECT_EQ(defaults.string("lyricsIdeoFont"), "Ming 12");
    // Writes now go to other.json, the file loaded last; the first file must keep its single key.
    EXPECT_TRUE(defaults.persist("birthday", "01-02"));
    EXPECT_EQ(json::parse(std::ifstream(other))["birthday"], "01-02");
    EXPECT_EQ(contentsAsJSON(), json({{"lyricsFont", "Serif 12"}}));
}

TEST_F(UserDefaultsFile, ReadersOnOtherThreadsSeeWholeValues) {
    UserDefaults defaults(path);
    // The two lists differ in length and in every element, so a mixture of them equals neither.
    const json first = json::array({"zh-Hans", "en"});
    const json second = json::array({"ja", "fr", "de"});
    // The reader may look before the first set(), so the value derived from the locale counts as
    // whole too. It is dereferenced unchecked and so must exist.
    const json derived = *defaults.value("AppleLanguages");
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const auto languages = defaults.value("AppleLanguages");
            if (languages && *languages != first && *languages != second && *languages != derived) ++torn;
        }
    });
    // Even rounds set the second list and odd rounds the first, so the value changes each time
    // while the reader looks.
    for (int round = 0; round < 2000; ++round) defaults.set("AppleLanguages", round % 2 ? first : second);
    // Must come before join(), since the reader loops until it sees this.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

// standard() takes its file from the environment, so without this variable the tests could read
// and write the settings of whoever runs them.
TEST(UserDefaultsStandard, TheTestRunnerNamesTheFileSoNoTestReadsTheUsersOwn) {
    const char* named = std::getenv("QUILLO_DEFAULTS");
    ASSERT_NE(named, nullptr) << "the test runner names a defaults file for the tests";
    EXPECT_EQ(UserDefaults::standard().path(), named);
}

// An environment variable set or removed for one test, given back afterwards.
class EnvironmentEntry {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; a string literal does. A
    // variable that was not set is remembered as nullopt, which differs from one set to empty
    // text.
    explicit EnvironmentEntry(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentEntry() { restore(); }
    // nullopt removes the variable, while "" leaves it set but empty. It is const because it
    // changes the process and not this object.
    void set(const std::optional<std::string>& value) const {
        value ? ::setenv(name_, value->c_str(), 1) : ::unsetenv(name_);
    }
    void restore() const { set(saved_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Where the standard defaults live when the environment says less than the test runner does:
// a throw-away home, a file at every place the settings could be looked for, each with its own
// birthday, so the one read shows which place was taken.
class StandardLocation : public UserDefaultsFile {
protected:
    // The order matters. The variables go back first, so that reset() returns the shared object to
    // the test runner's file, and the folder goes last. The entries' destructors would restore the
    // variables too, but only after this reset().
    void TearDown() override {
        for (const EnvironmentEntry* entry : {&named_, &config_, &home_}) entry->restore();
        UserDefaults::standard().reset();
        UserDefaultsFile::TearDown();
    }

    // The places, each holding a file with its name as the birthday.
    std::map<std::string, fs::path> places() const {
        // The two places without the quillo folder are decoys: a lookup that leaves that folder
        // out finds a file there and shows the wrong birthday.
        return {{"named", folder / "named.json"},
                {"xdg", folder / "xdg" / "quillo" / "defaults.json"},
                {"xdg-without-folder", folder / "xdg" / "defaults.json"},
                {"home", folder / "home" / ".config" / "quillo" / "defaults.json"},
                {"home-without-folder", folder / "home" / ".config" / "defaults.json"}};
    }
    void writePlaces() const {
        for (const auto& [name, file] : places()) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << json({{"birthday", name}}).dump();
        }
    }

    // The entries save the variables when the fixture is built, before a test body changes them.
    EnvironmentEntry named_{"QUILLO_DEFAULTS"};
    EnvironmentEntry config_{"XDG_CONFIG_HOME"};
    EnvironmentEntry home_{"HOME"};
};

TEST_F(StandardLocation, FollowsTheEnvironment) {
    writePlaces();
    const std::string named = (folder / "named.json").string();
    const std::string xdg = (folder / "xdg").string();
    // In each case nullopt means unset, and place is a key of places(). An empty variable counts
    // as unset: with QUILLO_DEFAULTS empty and XDG_CONFIG_HOME set, the xdg file is the one read.
    const struct {
        const char* what;
        std::optional<std::string> named;
        std::optional<std::string> config;
        const char* place;
    } cases[] = {
        {"XDG_CONFIG_HOME set", std::nullopt, xdg, "xdg"},
        {"XDG_CONFIG_HOME unset", std::nullopt, std::nullopt, "home"},
        {"XDG_CONFIG_HOME empty", std::nullopt, "", "home"},
        {"QUILLO_DEFAULTS empty", "", xdg, "xdg"},
        {"QUILLO_DEFAULTS wins", named, xdg, "named"},
    };
    home_.set((folder / "home").string());
    for (const auto& c : cases) {
        named_.set(c.named);
        config_.set(c.config);
        UserDefaults& defaults = UserDefaults::standard();
        // standard() hands out the same object each round, so only reset() makes it follow the
        // variables just changed.
        defaults.reset();
        EXPECT_EQ(defaults.string("birthday"), c.place) << c.what;
        EXPECT_EQ(fs::path(defaults.path()), places().at(c.place)) << c.what;
    }
}

TEST_F(StandardLocation, AFirstWriteMakesTheFolders) {
    home_.set((folder / "home").string());
    named_.set(std::nullopt);
    config_.set(std::nullopt);
    // Has to follow the changes above, or the object would still write to the file it used before.
    // Nothing exists below folder yet, so persist() must make home, .config and quillo.
    UserDefaults::standard().reset();
    ASSERT_TRUE(UserDefaults::standard().persist("senseBirthdayBlessed", true));
    EXPECT_EQ(json::parse(std::ifstream(places().at("home"))), json({{"senseBirthdayBlessed", true}}));
}

}  // namespace
