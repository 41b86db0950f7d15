/*
 * Checks what the controller offers before anything is loaded: its tree of four empty regions,
 * their chart page addresses, their names in each language, and its own identity. No refresh is
 * called and no request is made. The controllers get a plain RecordingOwner and null as second
 * argument, and the settings they depend on are put in the shared defaults and cleared after each
 * test.
 */
#include "RecordingOwner.h"
#include "TFVistaController.h"
#include "VistaSiteTest.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

namespace {

class TFVistaRegions : public testing::Test {
protected:
    // Runs before the test body makes a controller, so the region addresses are built on this
    // base.
    void SetUp() override { platform::UserDefaults::standard().set("VistaWebBase", "http://music.localhost:8080"); }
    void TearDown() override { platform::UserDefaults::standard().reset(); }

    std::shared_ptr<TFVistaController> controller() {
        return std::make_shared<TFVistaController>(std::make_shared<RecordingOwner>(), nullptr);
    }
    static std::vector<std::string> localizedNames(const TRVRecommendNode& root) {
        std::vector<std::string> names;
        // A region with no localized name becomes an empty string and keeps its place, so a
        // mismatch shows which region it was.
        for (const auto& region : *root.children()) names.push_back(region->song()->localizedName().value_or(""));
        return names;
    }
};

TEST_F(TFVistaRegions, FourRegionsInOrderWithTheirChartPages) {
    const auto root = controller()->recommendRoot();
    EXPECT_EQ(root->song()->name(), "Quillo");
    EXPECT_EQ(root->song()->artist(), "Tervan");
    EXPECT_EQ(childTitles(*root),
              (std::vector<std::string>{"Mainland China", "Hong Kong & Taiwan", "Western", "Japan & Korean"}));
    // The last two are swapped on purpose: "Western" is third in the tree but area 4 on the site,
    // and "Japan & Korean" is fourth but area 3.
    const char* pages[] = {"area=1", "area=2", "area=4", "area=3"};
    for (uint32_t i = 0; i < 4; ++i) {
        const auto page = root->childAtIndex(i)->song()->containedUrl();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->absoluteString(), std::string("http://music.localhost:8080/yueku/area.php?") + pages[i]);
        EXPECT_FALSE(root->childAtIndex(i)->hasChild());
    }
}

TEST_F(TFVistaRegions, NamesInTheUsersLanguage) {
    const std::vector<std::string> english = {"Mainland China", "Hong Kong & Taiwan", "Western", "Japan & Korean"};
    // Languages without names of their own, such as fr and ko, get the English ones, and so do the
    // regional forms of English.
    const struct {
        const char* language;
        std::vector<std::string> names;
    } cases[] = {
        {"zh-Hans", {"内地", "港台", "欧美", "日韩"}},
        {"zh-Hant", {"内地", "港臺", "歐美", "日韓"}},
        {"ja",      {"中国本土", "香港と台湾", "欧米", "日本と韓国"}},
        {"en",      english},
        {"en-GB",   english},
        {"en-CA",   english},
        {"fr",      english},
        {"de",      english},
        {"ko",      english},
    };
    // One tree serves all the languages, so each name has to be worked out when it is asked for,
    // not when the tree is made.
    const auto root = controller()->recommendRoot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({c.language}));
        EXPECT_EQ(localizedNames(*root), c.names);
    }
}

TEST_F(TFVistaRegions, IdentityWithoutTables) {
    const auto vista = controller();
    EXPECT_EQ(vista->identifier(), "Vista");
    EXPECT_EQ(vista->version(), "20071226");
    // With null as the second argument the name and description are fixed texts, whatever the
    // language.
    EXPECT_EQ(vista->name(), "Vista");
    EXPECT_EQ(vista->description(), "Top Songs(zh, en, jp, kr)");
}

TEST_F(TFVistaRegions, BaseFromTheSettingOrTheDefault) {
    // Undoes what SetUp stored. The controller is made only afterwards, so it finds no setting and
    // uses its built-in base.
    platform::UserDefaults::standard().remove("VistaWebBase");
    const auto page = controller()->recommendRoot()->childAtIndex(0)->song()->containedUrl();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->absoluteString(), "http://music.yueku.com/yueku/area.php?area=1");
}

}  // namespace
