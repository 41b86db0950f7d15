// The window speaks the user's language (AppleLanguages, as --lang sets it): its header and its
// states; English for English and for a language it does not speak.
#include "desktop/WindowSession.h"
#include "platform/settings/UserDefaults.h"
#include "WindowTesting.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace quillo::desktop {
namespace {

class WindowLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { testing::openDisplay(); }
    void TearDown() override { platform::UserDefaults::standard().remove("AppleLanguages"); }
};

// The words of the window showing `file`, once it is on screen.
struct Words {
    std::string detail, state;
};

Words wordsShowing(const std::string& file) {
    WindowSession::Options options;
    options.file = file;
    options.at = 8.0;
    WindowSession session(options);
    EXPECT_TRUE(session.open());
    EXPECT_TRUE(testing::runUntil([&] { return gtk_widget_get_mapped(session.window().content()); }));
    return {session.window().headerDetail(), session.window().lyricsArea().state().value_or("")};
}

TEST_F(WindowLanguageTest, TheWindowsWordsAreInTheUsersLanguage) {
    const std::string sample = testing::sampleLrc().string();
    const std::string missing = (testing::scratchFolder() / "gone.lrc").string();
    const struct {
        const char* language;
        const char* detail;
        const char* state;  // the start of the state of a file that is not there
    } cases[] = {
        {"zh-Hans", "The Quillo Sample Band  \u00b7  文件 sample.lrc  \u00b7  偏移 +0.25 秒", "没有歌词："},
        {"zh-Hant", "The Quillo Sample Band  \u00b7  檔案 sample.lrc  \u00b7  偏移 +0.25 秒", "沒有歌詞："},
        {"ja",      "The Quillo Sample Band  \u00b7  ファイル sample.lrc  \u00b7  オフセット +0.25 秒", "歌詞なし："},
        {"en",      "The Quillo Sample Band  \u00b7  file sample.lrc  \u00b7  offset +0.25 s", "No lyrics: "},
        {"fr",      "The Quillo Sample Band  \u00b7  file sample.lrc  \u00b7  offset +0.25 s", "No lyrics: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({c.language}));
        const Words shown = wordsShowing(sample);
        EXPECT_EQ(shown.detail, c.detail);
        const Words absent = wordsShowing(missing);
        EXPECT_EQ(absent.state.rfind(c.state, 0), 0u) << absent.state;
    }
}

}  // namespace
}  // namespace quillo::desktop
