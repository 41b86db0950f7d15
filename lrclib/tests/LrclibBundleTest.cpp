#include "plugins/loader/PlugInLoader.h"

#include "LrclibSiteTest.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVFinding.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class LrclibBundle : public LrclibSiteTest {
protected:
    void SetUp() override {
        // Comes first, because load() below is given the base fixture's owner.
        LrclibSiteTest::SetUp();
        std::string reason;
        loaded = quillo::PlugInLoader::load(LRCLIB_BUNDLE_PATH, owner, reason);
        ASSERT_TRUE(loaded) << reason;
        finder = std::dynamic_pointer_cast<TRVFinding>(loaded->plugIn);
        ASSERT_TRUE(finder) << "LRCLIB is no lyrics finder";
    }

    // Members are destroyed in reverse order, so finder lets go of the plug-in before loaded does.
    // Keep finder declared last.
    std::optional<quillo::LoadedPlugIn> loaded;
    std::shared_ptr<TRVFinding> finder;
};

TEST_F(LrclibBundle, NamesItselfInTheUsersLanguage) {
    EXPECT_EQ(finder->identifier(), "LRCLIB");
    EXPECT_EQ(finder->version(), "20270101");
    struct Case {
        const char* language;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {"en", "LRCLIB", "Synchronised and plain lyrics from LRCLIB, the open lyrics database (songs in every language)"},
        {"zh-Hans", "LRCLIB 歌词库", "从开放歌词数据库 LRCLIB 查找同步歌词和纯文本歌词（各种语言的歌曲）"},
        {"zh-Hant", "LRCLIB 歌詞庫", "從開放歌詞資料庫 LRCLIB 查找同步歌詞和純文字歌詞（各種語言的歌曲）"},
        {"ja", "LRCLIB 歌詞", "オープンな歌詞データベース LRCLIB から同期歌詞とテキスト歌詞を探します（あらゆる言語の曲）"},
        {"de", "LRCLIB", "Synchronised and plain lyrics from LRCLIB, the open lyrics database (songs in every language)"},
    };
    // The language changes while the same finder stays loaded, so its name must follow the setting
    // at each call. German has no texts of its own and gets the English ones.
    for (const Case& c : cases) {
        platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({c.language}));
        EXPECT_EQ(finder->name(), c.name) << c.language;
        EXPECT_EQ(finder->description(), c.description) << c.language;
    }
}

TEST_F(LrclibBundle, FindsLyricsThroughTheLoadedCode) {
    ASSERT_TRUE(finder->find(TRVSong::songWithTitle("晚风", "林远舟", std::nullopt)));
    ASSERT_TRUE(owner->waitForAnswers(1));
    // Exactly these two calls, in this order, make up a successful lookup.
    EXPECT_THAT(owner->calls, testing::ElementsAre("didFinishFinding", "didFinishRecommending"));
    const auto& answer = owner->answers.front();
    ASSERT_EQ(answer.candidates.size(), 1u);
    EXPECT_EQ(answer.candidates[0]->lyrics()->url()->absoluteString(), base() + "/api/get/5");
    // The time stamp shows that the text is the synced lyrics, not the plain ones.
    EXPECT_THAT(answer.lyricsText.value_or(""), testing::HasSubstr("[00:05.00] 晚风吹过旧街口"));
}

}  // namespace
