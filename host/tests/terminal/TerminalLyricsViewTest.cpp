// The terminal lyrics view's rows, without a terminal.
#include "terminal/TerminalLyricsView.h"

#include <gtest/gtest.h>

namespace {

using quillo::TerminalLyricsView;

TEST(TerminalLyricsView, RendersTwoRowsInPlace) {
    EXPECT_EQ(TerminalLyricsView::render({"Hello", {"a", "b"}}, 40),
              "\r\x1b[2K\x1b[1;7mHello\x1b[0m\r\n\x1b[2K\x1b[2ma  b\x1b[0m\x1b[1A\r");
    EXPECT_EQ(TerminalLyricsView::render({std::nullopt, {}}, 40), "\r\x1b[2K\r\n\x1b[2K\x1b[1A\r");
}

// The highlighted text of the first row.
std::string shownCurrent(const std::string& line, unsigned short columns) {
    const std::string screen = TerminalLyricsView::render({line, {}}, columns);
    const std::string open = "\x1b[1;7m";
    const size_t start = screen.find(open) + open.size();
    return screen.substr(start, screen.find("\x1b[0m", start) - start);
}

TEST(TerminalLyricsView, RowsAreCutToTheColumnsAndCleanedOfControls) {
    const struct {
        const char* name;
        std::string line;
        unsigned short columns;
        std::string shown;
    } cases[] = {
        {"fits exactly", "abcde", 5, "abcde"},
        {"cut with an ellipsis", "abcdefghij", 5, "abcd\u2026"},
        {"ideographs take two cells", "\u6708\u4EAE\u4EE3\u8868\u6211", 6, "\u6708\u4EAE\u2026"},
        {"ideographs that fit", "\u6708\u4EAE\u4EE3", 6, "\u6708\u4EAE\u4EE3"},
        {"a combining mark takes none", "cafe\u0301", 4, "cafe\u0301"},
        {"escape sequences are defused", "a\x1b[2Jb\x07", 10, "a [2Jb "},
        {"carriage return and tab", "a\rb\tc", 10, "a b c"},
        {"C1 controls too", "a\u009bb", 10, "a b"},
        {"malformed bytes", "a\xff" "b", 10, "a\uFFFD" "b"},
        {"no columns", "abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shownCurrent(c.line, c.columns), c.shown) << c.name;
}

}  // namespace
