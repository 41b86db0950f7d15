/*
 * Checks how the base address and the site's names follow from the user defaults, and when the
 * built-in values take over. The tests share the process-wide defaults, so SetUp removes both
 * settings before each test and TearDown resets the store for whatever runs next.
 */
#include "MercurySettings.h"

#include "platform/settings/UserDefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

class MercurySettingsTest : public testing::Test {
protected:
    void SetUp() override {
        platform::UserDefaults::standard().remove("MercuryURLBase");
        platform::UserDefaults::standard().remove("MercuryVendorNames");
    }
    void TearDown() override { platform::UserDefaults::standard().reset(); }
};

TEST_F(MercurySettingsTest, AddressNamesOfABase) {
    struct Case {
        const char* base;
        const char* host;
        const char* domain;
        const char* brand;
    };
    const Case cases[] = {
        {"http://www.qianqianlrc.com",          "www.qianqianlrc.com",          "qianqianlrc.com",          "qianqianlrc"},
        {"http://www.qianqian.localhost:8080",  "www.qianqian.localhost:8080",  "qianqian.localhost:8080",  "qianqian"},
        {"https://lrc.music.example.cn/",       "lrc.music.example.cn",         "music.example.cn",         "music"},
        {"http://qianqianlrc.com",              "qianqianlrc.com",              "qianqianlrc.com",          "qianqianlrc"},
        {"http://localhost:8080",               "localhost:8080",               "localhost:8080",           "localhost"},
        {"http://127.0.0.1:8080",               "127.0.0.1:8080",               "",                         ""},
        {"http://[::1]:8080",                   "[::1]:8080",                   "",                         ""},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(MercurySettings::addressNames(c.base), ElementsAre(c.base, c.host, c.domain, c.brand)) << c.base;
    }
}

TEST_F(MercurySettingsTest, DefaultsWhenNothingIsSet) {
    EXPECT_EQ(MercurySettings::urlBase(), "http://www.qianqianlrc.com");
    EXPECT_THAT(MercurySettings::vendorNames(), ElementsAre("千千歌词", "歌词千千", "http://www.qianqianlrc.com",
                                                            "www.qianqianlrc.com", "qianqianlrc.com", "qianqianlrc"));
}

TEST_F(MercurySettingsTest, NamesFollowTheBaseUnlessSetThemselves) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("MercuryURLBase", "http://www.qianqian.localhost:8080");
    // Only the four address names change with the base; the two brand names stay in front.
    EXPECT_THAT(MercurySettings::vendorNames(),
                ElementsAre("千千歌词", "歌词千千", "http://www.qianqian.localhost:8080", "www.qianqian.localhost:8080",
                            "qianqian.localhost:8080", "qianqian"));
    // A list of the user's own replaces all six names, with nothing derived from the base added to
    // it.
    defaults.set("MercuryVendorNames", nlohmann::json::array({"a", "b"}));
    EXPECT_THAT(MercurySettings::vendorNames(), ElementsAre("a", "b"));
    defaults.set("MercuryURLBase", 42);  // not a text: the default
    EXPECT_EQ(MercurySettings::urlBase(), "http://www.qianqianlrc.com");
}

}  // namespace
