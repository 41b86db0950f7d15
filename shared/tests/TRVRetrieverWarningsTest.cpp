/*
 * Checks two static text functions of the retriever: the list of warnings, which must be the same
 * three in the same order for any language, and the single watermark warning, which depends on the
 * language setting. Both tests write AppleLanguages into the shared user defaults, so the fixture
 * resets them after each test.
 */
#include "trv/TRVRetriever.h"

#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

using nlohmann::json;
using platform::UserDefaults;

namespace {

const char* const simplified = "请务必于下载后的24小时以内删除本歌词";
const char* const traditional = "請務必於下載後的24小時以內刪除本歌詞";
const char* const english = "MUST DELETE this lyrics within 24 hours after download";

class Warnings : public ::testing::Test {
protected:
    void TearDown() override { UserDefaults::standard().reset(); }
};

TEST_F(Warnings, ListsTheThreeTextsInOrderWhateverTheLanguage) {
    const std::vector<std::string> expected = {simplified, traditional, english};
    for (const char* language : {"zh-Hans", "zh-Hant", "ja", "en"}) {
        UserDefaults::standard().set("AppleLanguages", {language});
        EXPECT_EQ(TRVRetriever::warnningStrings(), expected) << language;
    }
}

TEST_F(Warnings, WatermarkTextFollowsTheCountryCode) {
    // Only the exact tags zh-Hans and zh-Hant select a Chinese text. With a region added,
    // zh-Hans-CN yields code 0 and therefore the English one.
    const struct {
        const char* language;  // country code in the comment
        const char* warning;
    } cases[] = {
        {"zh-Hans", simplified},  // 1
        {"zh-Hant", traditional}, // 2
        {"en", english},          // 0
        {"en-GB", english},       // 3
        {"en-CA", english},       // 4
        {"fr-CA", english},       // 5
        {"de", english},          // 6
        {"ja", english},          // 7
        {"zh-Hans-CN", english},  // 0
    };
    for (const auto& c : cases) {
        UserDefaults::standard().set("AppleLanguages", {c.language});
        EXPECT_EQ(TRVRetriever::lyricsWatermarkWarningString(), c.warning) << c.language;
    }
}

}  // namespace
