// The host's own text follows the user's first language that it speaks, as the plug-ins' does,
// from the catalogs built beside the programs; a text without a translation stays English.
#include "services/Translation.h"

#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using quillo::tr;

void prefer(const nlohmann::json& languages) { platform::UserDefaults::standard().set("AppleLanguages", languages); }

TEST(Translation, FollowsTheFirstLanguageTheHostSpeaks) {
    const struct {
        nlohmann::json languages;
        const char* said;
    } cases[] = {
        {{"zh-Hans"},             "未找到歌词"},
        {{"zh-Hans-CN", "en"},    "未找到歌词"},
        {{"zh-Hant-TW"},          "找不到歌詞"},
        {{"ja-JP"},               "歌詞が見つかりません"},
        {{"fr", "ja"},            "歌詞が見つかりません"},  // French is not spoken: the next one
        {{"en"},                  "no lyrics found"},
        {{"fr"},                  "no lyrics found"},
        {nlohmann::json::array(), "no lyrics found"},
    };
    for (const auto& c : cases) {
        prefer(c.languages);
        EXPECT_EQ(tr("no lyrics found"), c.said) << c.languages.dump();
    }
    platform::UserDefaults::standard().remove("AppleLanguages");
}

TEST(Translation, FillsTheValuesInAndKeepsEnglishWhereTheCatalogHasNone) {
    prefer({"zh-Hans"});
    EXPECT_EQ(tr("offset saved in {}", {"/music/a.lrc"}), "偏移已保存到 /music/a.lrc");
    EXPECT_EQ(tr("candidate {} of {}: {} \u2014 {}", {"2", "5", "晚风", "林远舟"}), "候选 2/5：晚风 — 林远舟");
    EXPECT_EQ(tr("a text no catalog holds: {}", {"{}"}), "a text no catalog holds: {}");
    EXPECT_EQ(tr("two {} and {}", {"only one"}), "two only one and {}") << "a value short leaves its place";
    EXPECT_EQ(tr("no {} here", {"a", "b"}), "no a here") << "a value over is left out";
    prefer({"en"});
    EXPECT_EQ(tr("offset saved in {}", {"a {} b"}), "offset saved in a {} b") << "a value is never filled in";
    platform::UserDefaults::standard().remove("AppleLanguages");
}

}  // namespace
