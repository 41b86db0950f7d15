#include "TRVMercuryExtension.h"

#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

const std::string W = "MUST DELETE this lyrics within 24 hours after download";

class Watermark : public testing::Test {
protected:
    void SetUp() override {
        auto& defaults = platform::UserDefaults::standard();
        defaults.set("MercuryURLBase", "http://www.qianqianlrc.com");
        defaults.remove("MercuryVendorNames");
        language("en");
    }
    void TearDown() override { platform::UserDefaults::standard().reset(); }

    static void language(const std::string& identifier) {
        platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({identifier}));
    }
    static void names(const std::vector<std::string>& names) {
        platform::UserDefaults::standard().set("MercuryVendorNames", names);
    }
};

TEST_F(Watermark, ReplacesTheSiteNamesDerivedFromTheBase) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"[by:http://www.qianqianlrc.com]", "[by:" + W + "]"},  // the address as a whole, once
        {"www.qianqianlrc.com / qianqianlrc.com", W + " / " + W},
        {"千千歌词 歌词千千", W + " " + W},
        {"QIANQIANLRC only in capitals", "QIANQIANLRC only in capitals"},
        {"qianqianlrc and QIANQIANLRC and QianQianLrc", W + " and " + W + " and " + W},
        // Only the brand is present as written; its replacement reaches into the capitals.
        {"HTTP://WWW.QIANQIANLRC.COM then qianqianlrc", "HTTP://WWW." + W + ".COM then " + W},
        {"no site here", "no site here"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watermarkForMercury(c.text), c.expected) << c.text;
    }
}

TEST_F(Watermark, WarningFollowsTheCountryCode) {
    struct Case {
        const char* language;
        const char* warning;
    };
    const Case cases[] = {
        {"en", "MUST DELETE this lyrics within 24 hours after download"},     // 0
        {"zh-Hans", "请务必于下载后的24小时以内删除本歌词"},                    // 1
        {"zh-Hant", "請務必於下載後的24小時以內刪除本歌詞"},                    // 2
        {"fr", "MUST DELETE this lyrics within 24 hours after download"},     // 5
        {"ja", "MUST DELETE this lyrics within 24 hours after download"},     // 7
    };
    for (const Case& c : cases) {
        language(c.language);
        EXPECT_EQ(watermarkForMercury("[00:01.00]千千歌词"), std::string("[00:01.00]") + c.warning) << c.language;
    }
}

TEST_F(Watermark, NamesFromTheSettingInTheirOrder) {
    struct Case {
        std::vector<std::string> names;
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {{"", "site"}, "a site", "a " + W},                          // an empty name replaces nothing
        {{"site.com", "site"}, "site.com, Site", W + ", Site"},      // "site" is gone once "site.com" is
        {{"site", "site.com"}, "site.com", W + ".com"},              // shorter first splits the address
        {{"DELETE"}, "DELETE it", W + " it"},                        // the warning's own words stay
        {{"delete"}, "DELETE it", "DELETE it"},
        {{"Ärger"}, "ärger ÄRGER Ärger", W + " " + W + " " + W},     // letters beyond ASCII
        {{"site"}, "s\xff site \xfe", "s\xff " + W + " \xfe"},       // bytes that are no UTF-8 stay
        {{}, "千千歌词", "千千歌词"},                                 // an empty list names nothing
    };
    for (const Case& c : cases) {
        names(c.names);
        EXPECT_EQ(watermarkForMercury(c.text), c.expected) << c.text;
    }
}

TEST_F(Watermark, EachNameSeesTheResultOfTheOnesBefore) {
    names({"ab", "WARNab"});
    // "ab" goes first, so "WARNab" is no longer in the text when its turn comes.
    EXPECT_EQ(watermarkForMercury("WARNab"), "WARN" + W);
    // A later name is looked for in the warnings put in before it.
    names({"MUST", "hours"});
    EXPECT_EQ(watermarkForMercury("MUST"), "MUST DELETE this lyrics within 24 " + W + " after download");
}

}  // namespace
