// The terminal lyrics view's rows, without a terminal.
#include "terminal/TerminalLyricsView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillo::TerminalLyricsView;

// Each row begins with a carriage return and ESC[2K, which clears the line, so a shorter text
// leaves nothing of the longer one before it. After the third row, two ESC[1A and a carriage
// return put the cursor back at the start of the first, ready for the next frame to overwrite.
// Styled rows use bold reverse (1;7) or dim (2) and end with a reset (0); an empty row gets no
// attributes.
TEST(TerminalLyricsView, RendersThreeRowsInPlaceInEachStyle) {
    using Style = quillo::TerminalSession::Style;
    const struct {
        const char* name;
        quillo::LyricsView::Frame frame;
        Style style;
        std::string screen;
    } cases[] = {
        {"styled", {"Hello", {"a", "b"}}, Style::styled,
         "\r\x1b[2K\x1b[1;7mHello\x1b[0m\n\r\x1b[2K\x1b[2ma \u00B7 b\x1b[0m\n\r\x1b[2K\x1b[2mfoot\x1b[0m\x1b[1A\x1b[1A\r"},
        {"nothing yet", {std::nullopt, {}}, Style::styled,
         "\r\x1b[2K\n\r\x1b[2K\n\r\x1b[2K\x1b[2mfoot\x1b[0m\x1b[1A\x1b[1A\r"},
        {"a blank current line shows as none", {" ", {"b"}}, Style::styled,
         "\r\x1b[2K\n\r\x1b[2K\x1b[2mb\x1b[0m\n\r\x1b[2K\x1b[2mfoot\x1b[0m\x1b[1A\x1b[1A\r"},
        {"uncoloured: marked, no attributes", {"Hello", {"a", "b"}}, Style::uncoloured,
         "\r\x1b[2K> Hello\n\r\x1b[2K  a \u00B7 b\n\r\x1b[2Kfoot\x1b[1A\x1b[1A\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalLyricsView::render(c.frame, "foot", 40, c.style), c.screen) << c.name;
    }
}

// Columns are counted in cells, and the ellipsis takes one of them. In 12 cells "one · two ·" uses
// 11 and the ellipsis the last, the space before it being dropped. In 10 cells 月亮 takes 4, the
// separator 3, 代 2 and the ellipsis 1; with 8 there is no room for 代, so the ellipsis follows the
// separator.
TEST(TerminalLyricsView, NextRowSeparatesTheLinesLeavesOutBlanksAndFitsTheCells) {
    const struct {
        const char* name;
        std::vector<std::string> next;
        unsigned short columns;
        std::string row;
    } cases[] = {
        {"separated", {"one", "two"}, 40, "one \u00B7 two"},
        {"blank lines leave no hole", {"one", " ", "", "two", " "}, 40, "one \u00B7 two"},
        {"the last one cut", {"one", "two", "three"}, 12, "one \u00B7 two \u00B7\u2026"},
        {"ideographs take two cells", {"\u6708\u4EAE", "\u4EE3\u8868"}, 10, "\u6708\u4EAE \u00B7 \u4EE3\u2026"},
        {"no half of an ideograph", {"\u6708\u4EAE", "\u4EE3\u8868"}, 8, "\u6708\u4EAE \u00B7 \u2026"},
        {"only blanks", {" ", " "}, 40, ""},
        {"the first does not fit", {"abcdefgh"}, 4, "abc\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalLyricsView::nextRow(c.next, c.columns), c.row) << c.name;
}

TEST(TerminalLyricsView, FooterTellsTheClockAndTheKeys) {
    // Seconds are cut, not rounded: 66.7 is 01:06, where rounding would give 01:07. A negative
    // position shows as 00:00.
    EXPECT_EQ(TerminalLyricsView::footer(66.7, 179.0), "01:06 / 02:59  Ctrl-C quits, Ctrl-Z suspends");
    EXPECT_EQ(TerminalLyricsView::footer(-0.5, 0.0), "00:00 / 00:00  Ctrl-C quits, Ctrl-Z suspends");
}

// The highlighted text of the first row.
std::string shownCurrent(const std::string& line, unsigned short columns) {
    const std::string screen = TerminalLyricsView::render({line, {}}, "", columns, quillo::TerminalSession::Style::styled);
    const std::string open = "\x1b[1;7m";
    // A row without text has no highlight at all, as with zero columns, so that counts as an empty
    // string.
    if (screen.find(open) == std::string::npos) return "";
    const size_t start = screen.find(open) + open.size();
    return screen.substr(start, screen.find("\x1b[0m", start) - start);
}

// Only the ESC byte of an escape sequence becomes a space; its remaining characters stay as
// harmless text. Of five ideographs in 6 cells two are shown, as a third would fill the row and
// leave no cell for the ellipsis, though exactly three do fit when nothing follows.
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
