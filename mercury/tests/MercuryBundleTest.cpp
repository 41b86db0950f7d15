/*
 * Loads the built plug-in bundle for each test and uses it through the TRVFinding interface, as a
 * host would. One test reads its names in several languages, the other runs a whole search whose
 * answer comes back to the owner handed over at load time.
 */
#include "plugins/loader/PlugInLoader.h"

#include "MercurySiteTest.h"
#include "RecordingOwner.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVFinding.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class MercuryBundle : public MercurySiteTest {
protected:
    void SetUp() override {
        MercurySiteTest::SetUp();
        std::string reason;
        loaded = quillo::PlugInLoader::load(MERCURY_BUNDLE_PATH, owner, reason);
        ASSERT_TRUE(loaded) << reason;
        // The cast crosses the bundle's boundary, so it succeeds only while host and bundle agree
        // on the type information of TRVFinding.
        finder = std::dynamic_pointer_cast<TRVFinding>(loaded->plugIn);
        ASSERT_TRUE(finder) << "Mercury is no lyrics finder";
    }

    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::optional<quillo::LoadedPlugIn> loaded;
    // Declared after loaded, so it is destroyed first and lets go of the plug-in before loaded
    // does.
    std::shared_ptr<TRVFinding> finder;
};

TEST_F(MercuryBundle, NamesItselfInTheUsersLanguage) {
    EXPECT_EQ(finder->identifier(), "Mercury");
    EXPECT_EQ(finder->version(), "20080103");
    struct Case {
        const char* language;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {"en", "Mercury", "Synchronised lyrics from a Chinese lyrics site (Chinese songs, some English)"},
        {"zh-Hans", "Mercury 歌词", "从中文歌词网站查找同步歌词（中文歌曲，部分英文歌曲）"},
        {"zh-Hant", "Mercury 歌詞", "從中文歌詞網站查找同步歌詞（中文歌曲，部分英文歌曲）"},
        {"ja", "Mercury 歌詞", "中国語の歌詞サイトから同期歌詞を探します（中国語の曲、一部英語の曲）"},
        {"de", "Mercury", "Synchronised lyrics from a Chinese lyrics site (Chinese songs, some English)"},
    };
    for (const Case& c : cases) {
        // The same finder is asked again after each change, so the texts must be looked up on
        // every call and not kept from loading. "de" has no texts of its own and gets the English
        // ones.
        platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({c.language}));
        EXPECT_EQ(finder->name(), c.name) << c.language;
        EXPECT_EQ(finder->description(), c.description) << c.language;
    }
}

TEST_F(MercuryBundle, FindsLyricsThroughTheLoadedCode) {
    ASSERT_TRUE(finder->find(TRVSong::songWithTitle("一万次日落", "陈默", std::nullopt)));
    ASSERT_TRUE(owner->waitForAnswers(1));

    EXPECT_THAT(owner->calls, ElementsAre("didFinishFinding", "didFinishRecommending"));
    const auto& answer = owner->answers[0];
    ASSERT_TRUE(answer.lyricsText);
    EXPECT_THAT(*answer.lyricsText, HasSubstr("我在天台上数着云"));
    EXPECT_THAT(*answer.lyricsText, HasSubstr("MUST DELETE this lyrics"));
    ASSERT_EQ(answer.candidates.size(), 1u);
    // The bundle's loads reach the host's observer: one process-wide loader.
    EXPECT_THAT(blockingLoads(), ElementsAre(base() + "/asp/lrc.asp?id=109"));
}

}  // namespace
