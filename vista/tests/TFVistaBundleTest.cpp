/*
 * Runs the plug-in as a host gets it, loaded from the built bundle through PlugInLoader instead of
 * constructed directly. load hands the fixture's owner to the plug-in, so everything it reports
 * can be read back from the recorded calls. One test reads its names in several languages, the
 * other takes a song from the charts through its artwork to its media address.
 */
#include "VistaSiteTest.h"

#include "platform/settings/UserDefaults.h"
#include "plugins/loader/PlugInLoader.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVRecommending.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>


namespace {

using Kind = OwnerCall::Kind;

class TFVistaBundle : public VistaSiteTest {
protected:
    std::optional<quillo::LoadedPlugIn> load() {
        std::string reason;
        auto loaded = quillo::PlugInLoader::load(VISTA_BUNDLE_PATH, owner, reason);
        EXPECT_TRUE(loaded) << reason;
        // Only a successful load has a plug-in to watch; a failed one has already been reported
        // with its reason, and the caller's ASSERT ends the test.
        if (loaded) watch(loaded->plugIn);
        return loaded;
    }
};

TEST_F(TFVistaBundle, NamedFromItsOwnTables) {
    const struct {
        const char* language;
        const char* name;
        const char* description;
    } cases[] = {
        {"en", "Vista", "Top songs of the Chinese, Western, Japanese and Korean charts"},
        {"zh-Hans", "远景", "华语、欧美、日韩热门歌曲排行"},
        {"zh-Hant", "遠景", "華語、歐美、日韓熱門歌曲排行"},
        {"ja", "ビスタ", "中国語・洋楽・日韓のヒットチャート"},
    };
    auto loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->plugIn->identifier(), "Vista");
    EXPECT_EQ(loaded->plugIn->version(), "20071226");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language changes while the same plug-in stays loaded, so name() and description()
        // have to look up their text at each call and not keep the first answer.
        platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({c.language}));
        EXPECT_EQ(loaded->plugIn->name(), c.name);
        EXPECT_EQ(loaded->plugIn->description(), c.description);
    }
}

TEST_F(TFVistaBundle, ChartsAndArtworksThroughTheLoadedBundle) {
    auto loaded = load();
    ASSERT_TRUE(loaded);
    // The loader returns a general plug-in; the cast proves that the loaded object also offers the
    // recommending interface.
    auto* recommender = dynamic_cast<TRVRecommending*>(loaded->plugIn.get());
    ASSERT_TRUE(recommender);
    ASSERT_TRUE(recommender->refresh());
    // The second handover comes after the artwork walk, which the artwork check further down
    // depends on.
    ASSERT_TRUE(runUntilCalls(Kind::recommending, 2));

    const auto handovers = owner->calls(Kind::recommending);
    ASSERT_TRUE(handovers[0].root);
    EXPECT_EQ(handovers[1].root, handovers[0].root);
    EXPECT_EQ(owner->categories(),
              (std::vector<std::string>{"Mainland China", "Hong Kong & Taiwan", "Western", "Japan & Korean"}));
    const auto song = childSong(*handovers[0].root->childAtIndex(0), "晚风");
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->artwork());

    ASSERT_TRUE(recommender->urlForSong(song));
    ASSERT_TRUE(runUntilCalls(Kind::stripping, 1));
    const auto answer = owner->calls(Kind::stripping).front();
    ASSERT_TRUE(answer.url);
    EXPECT_EQ(answer.url->absoluteString(), site().chartBase() + "/media/118001.mp3");
}

}  // namespace
