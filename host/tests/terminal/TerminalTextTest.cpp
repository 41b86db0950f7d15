// Text from pages and files made fit for a terminal.
#include "terminal/TerminalText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using quillo::TerminalText;

// U+FFFD written out as its three UTF-8 bytes.
constexpr const char* fffd = "\xEF\xBF\xBD";

// Controls turn into a space, which keeps words apart, but bidi controls go without one. A
// sequence that starts validly and breaks off gives one U+FFFD, as E6 99 does, while bytes that
// cannot go together give one each: ED may not be followed by A0, so ED A0 80 gives three.
// Literals are split after some hex escapes, as in "\x7f" "b", because the b would otherwise be
// read as a further hex digit.
TEST(TerminalText, ControlsBecomeSpacesBidiControlsGoAndMalformedBytesReplacementCharacters) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text stays", "Lanterns on the river", "Lanterns on the river"},
        {"Chinese, kana and a four-byte emoji stay", "晚风 かぜ \xF0\x9F\x8E\xB5", "晚风 かぜ \xF0\x9F\x8E\xB5"},
        {"an erase-screen sequence", "a\x1b[2Jb", "a [2Jb"},
        {"a title-setting sequence ended by BEL", "a\x1b]0;owned\x07z", "a ]0;owned z"},
        {"CR, LF, TAB, backspace", "a\rb\nc\td\be", "a b c d e"},
        {"NUL", std::string("a\0b", 3), "a b"},
        {"DEL", "a\x7f" "b", "a b"},
        {"C1 controls in UTF-8 (CSI, NEL)", "a\xC2\x9B" "b\xC2\x85" "c", "a b c"},
        {"a lone C1 byte is no UTF-8", "a\x9B" "b", std::string("a") + fffd + "b"},
        {"a sequence cut short", "a\xE6\x99", std::string("a") + fffd},
        {"a three-byte lead before plain bytes", "\xE6" "AB\xE6\x99" "C", std::string(fffd) + "AB" + fffd + "C"},
        {"an overlong slash", "\xC0\xAF", std::string(fffd) + fffd},
        {"an encoded surrogate", "\xED\xA0\x80", std::string(fffd) + fffd + fffd},
        {"the replacement character itself stays", fffd, fffd},
        {"a right-to-left override (U+202E)", "song\u202Egnp.exe", "songgnp.exe"},
        {"embeddings and their end (U+202A, U+202B, U+202C)", "\u202Aa\u202Bb\u202C", "ab"},
        {"isolates (U+2066 to U+2069)", "\u2066a\u2067b\u2068c\u2069", "abc"},
        {"marks (U+200E, U+200F, U+061C)", "a\u200Eb\u200Fc\u061C", "abc"},
        {"Arabic and Hebrew letters stay", "\u0633\u0644\u0627\u0645 \u05E9\u05DC\u05D5\u05DD", "\u0633\u0644\u0627\u0645 \u05E9\u05DC\u05D5\u05DD"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText::shown(c.text), c.shown) << c.what;
        // The prefix checks that append adds to the string it is given and leaves what was there
        // alone.
        std::string out = "> ";
        TerminalText::append(out, c.text);
        EXPECT_EQ(out, "> " + c.shown) << c.what;
    }
}

// The fallback stands in for absent values only; a present text is still cleaned, so its ESC
// becomes a space. An address keeps its percent escapes and is not decoded for display.
TEST(TerminalText, AbsentTextAndAddresses) {
    EXPECT_EQ(TerminalText::shown(std::optional<std::string>(), "(none)"), "(none)");
    EXPECT_EQ(TerminalText::shown(std::optional<std::string>("a\x1b" "b"), "(none)"), "a b");
    EXPECT_EQ(TerminalText::shown(std::optional<platform::URL>(), "(none)"), "(none)");
    EXPECT_EQ(TerminalText::shown(platform::URL::parse("http://music.localhost/%E6%99%9A.html"), "(none)"),
              "http://music.localhost/%E6%99%9A.html");
}

}  // namespace
