// The program speaks the user's language, chosen as the plug-ins choose theirs: --lang, else
// AppleLanguages, else the locale; English for any other.
#include "QuilloProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Language, TheMessagesAreInTheUsersLanguage) {
    // With no bus at this address follow fails at once, which gives a translated message and exit
    // code 1 without any player running.
    const std::string noBus = "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus";
    // --lang en wins over a Chinese locale, a list with fr first goes on to zh-Hans, zh_TW means
    // Traditional Chinese, and German falls back to English.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        const char* said;
    } cases[] = {
        {{"--lang", "zh-Hans"},                           {},                      "quillo follow: 没有 D-Bus 会话总线："},
        {{"--lang", "zh-Hant"},                           {},                      "quillo follow: 沒有 D-Bus 工作階段匯流排："},
        {{"--lang", "ja"},                                {},                      "quillo follow: D-Bus セッションバスがありません："},
        {{"--lang", "en"},                                {"LANG=zh_CN.UTF-8"},    "quillo follow: no D-Bus session bus: "},
        {{"--set", "AppleLanguages=[\"fr\",\"zh-Hans\"]"}, {},                      "quillo follow: 没有 D-Bus 会话总线："},
        {{},                                              {"LANG=zh_TW.UTF-8"},    "quillo follow: 沒有 D-Bus 工作階段匯流排："},
        {{},                                              {"LANG=de_DE.UTF-8"},    "quillo follow: no D-Bus session bus: "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"follow", "--line"});
        std::vector<std::string> environment = c.environment;
        environment.push_back(noBus);
        // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE can outrank them in gettext. They are
        // emptied so that the settings of whoever runs the tests do not decide the result.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.push_back(std::string(name) + "=");
        // Added only when the row has no environment, so that it never competes with a LANG that
        // the row sets itself.
        if (c.environment.empty()) environment.push_back("LANG=C");
        const QuilloProgram run = QuilloProgram::run(arguments, environment);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        // Only the beginning is compared; the text after the colon is left open.
        EXPECT_THAT(run.err, testing::StartsWith(c.said)) << testing::PrintToString(c.arguments);
    }
}

// The terminal view's footer, on a terminal, in the language asked for.
TEST(Language, TheTerminalViewSpeaksIt) {
    // The test needs QUILLO_SOURCE_DIR in its environment to find the sample.
    const std::string sample = std::string(std::getenv("QUILLO_SOURCE_DIR")) + "/samples/lrc/sample.lrc";
    const struct {
        const char* language;
        const char* footer;
    } cases[] = {
        {"zh-Hans", "Ctrl-C 退出，Ctrl-Z 暂停"},
        {"ja",      "Ctrl-C で終了、Ctrl-Z で一時停止"},
        {"en",      "Ctrl-C quits, Ctrl-Z suspends"},
    };
    for (const auto& c : cases) {
        // --duration ends the playing by itself, so the run returns with 0 although nobody presses
        // Ctrl-C. The footer is looked for anywhere in the output, since a terminal view also
        // writes control sequences.
        const QuilloProgram run =
            QuilloProgram::onTerminal({"--lang", c.language, "lrc", "--play", "--duration", "1.5", sample}, 80);
        EXPECT_EQ(run.exitCode, 0) << c.language;
        EXPECT_THAT(run.out, testing::HasSubstr(c.footer)) << c.language;
    }
}

}  // namespace
