/*
 * Checks two things about the one shared TRVSense object: that threads racing for it all get the
 * same instance, and which number systemCountryCode gives for a preferred language. The country
 * tests change the process-wide UserDefaults or the LANGUAGE variable and then ask the shared
 * instance again. Both outlive a single test, so the fixture resets the defaults and the locale
 * test puts LANGUAGE back itself.
 */
#include "trv/TRVSense.h"

#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

using nlohmann::json;
using platform::UserDefaults;

namespace {

// First in this file, so that the threads race on the very first creation.
TEST(TRVSense, RacingFirstCallsMakeOneInstance) {
    constexpr int threads = 8;
    std::latch start(threads);
    std::vector<TRVSense*> seen(threads, nullptr);
    std::vector<std::thread> callers;
    for (int i = 0; i < threads; ++i) {
        callers.emplace_back([&, i] {
            // No thread passes the latch until all eight have arrived, which brings their calls as
            // close together as possible.
            start.arrive_and_wait();
            seen[i] = &TRVSense::sharedInstance();
        });
    }
    for (auto& caller : callers) caller.join();
    for (TRVSense* instance : seen) EXPECT_EQ(instance, &TRVSense::sharedInstance());

    const TRVSense& sense = TRVSense::sharedInstance();
    EXPECT_EQ(sense.songCount(), 0);
    EXPECT_EQ(sense.formatter().format(), platform::ClockFormatter::Format::MinutesSecondsFraction);
}

class CountryCode : public ::testing::Test {
protected:
    void TearDown() override { UserDefaults::standard().reset(); }
};

TEST_F(CountryCode, FromTheFirstPreferredLanguage) {
    // Matching is by case, and regions count differently per language: "de-AT" and "fr-CA" give
    // the codes of "de" and "fr", but "ja-JP" and "zh-Hans-CN" give 0.
    const struct {
        json languages;
        int32_t code;
    } cases[] = {
        {{"zh-Hans"}, 1},    {{"zh-Hant"}, 2},       {{"en"}, 0},
        {{"en-GB"}, 3},      {{"en-CA"}, 4},         {{"ja"}, 7},
        {{"zh-Hans-CN"}, 0}, {{"en-US"}, 0},         {{"en-AU"}, 0},
        {{"ja-JP"}, 0},      {{"zh"}, 0},            {{"ZH-HANS"}, 0},
        {{"de"}, 6},         {{"de-AT"}, 6},         {{"de-CH"}, 6},
        {{"fr"}, 5},         {{"fr-CA"}, 5},         {{"DE"}, 0},
        {{"fr", "zh-Hans"}, 5},                      {{"es", "ja"}, 0},
        // Later entries are never looked at, whatever they hold.
        {{"fr", 5}, 5},      {{"zh-Hant", nullptr}, 2},                {{"ja", {"x"}, {{"a", 1}}}, 7},
        {{5, "fr"}, 0},      {{true}, 0},            {{json::array({"zh-Hans"})}, 0},
        {json::array(), 0},  {{""}, 0},              {"zh-Hans", 0},  // not a list
    };
    for (const auto& c : cases) {
        UserDefaults::standard().set("AppleLanguages", c.languages);
        EXPECT_EQ(TRVSense::sharedInstance().systemCountryCode(), c.code) << c.languages.dump();
    }
    UserDefaults::standard().remove("AppleLanguages");
    EXPECT_EQ(TRVSense::sharedInstance().systemCountryCode(), 0) << "no AppleLanguages at all";
}

TEST_F(CountryCode, FollowsTheLocaleWhenNoLanguagesAreSet) {
    const auto empty = std::filesystem::temp_directory_path() / "quillo-no-such-folder" / "defaults.json";
    // Unlike the removal above, which must give 0, this load must let LANGUAGE decide: zh_TW.UTF-8
    // gives 2, as "zh-Hant" does.
    UserDefaults::standard().loadFile(empty.string());
    const char* saved = std::getenv("LANGUAGE");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
    // only tells whether the variable was set at all.
    const std::string previous = saved ? saved : "";
    ::setenv("LANGUAGE", "zh_TW.UTF-8", 1);
    EXPECT_EQ(TRVSense::sharedInstance().systemCountryCode(), 2);
    ::setenv("LANGUAGE", "de_AT", 1);
    EXPECT_EQ(TRVSense::sharedInstance().systemCountryCode(), 6) << "read afresh on every call";
    saved ? ::setenv("LANGUAGE", previous.c_str(), 1) : ::unsetenv("LANGUAGE");
}

}  // namespace
