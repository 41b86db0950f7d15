/*
 * Shows the current lyric line, the next ones and a clock on a terminal, redrawn in real time.
 * play is the loop: it turns elapsed time into a position, screenAt turns the position into a
 * string, and the string is written only when it differs from the last one. The in-place styles
 * build three rows and leave the cursor on the first, so that each frame covers the one before; a
 * dumb terminal gets plain lines. Widths are counted in terminal cells, not in bytes or code
 * points.
 */
#include "terminal/TerminalLyricsView.h"

#include "platform/text/CJK.h"
#include "services/Translation.h"
#include "terminal/TerminalEscapes.h"
#include "terminal/TerminalSession.h"
#include "terminal/TerminalText.h"
#include "trv/TRVLyricsTuple.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

namespace quillo {
namespace {

constexpr int frameMilliseconds = 40;
constexpr std::string_view ellipsis = "\u2026";

// Terminal cells a code point takes: two for wide East Asian forms, none for marks that
// combine with the character before.
unsigned cellsOf(char32_t c) {
    const int8_t category = u_charType(static_cast<UChar32>(c));
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR) return 0;
    const int32_t width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

// A code point's UTF-8 bytes stay together, so a cut between glyphs never splits a sequence.
struct Glyph {
    std::string bytes;
    unsigned cells;
};

// The text as it may be shown (TerminalText), a glyph per code point.
std::vector<Glyph> glyphsOf(std::string_view text) {
    const std::string shown = TerminalText::shown(text);
    std::vector<Glyph> glyphs;
    platform::forEachCodePoint(shown, [&](char32_t c, size_t begin, size_t end) {
        glyphs.push_back({shown.substr(begin, end - begin), cellsOf(c)});
    });
    return glyphs;
}

// The text cut to the columns, with an ellipsis where it was cut.
std::string fitted(std::string_view text, unsigned columns) {
    const std::vector<Glyph> glyphs = glyphsOf(text);
    unsigned total = 0;
    for (const Glyph& glyph : glyphs) total += glyph.cells;
    // A cut text gives up one cell to the ellipsis: 10 cells in 8 columns leave room for 7. If a
    // two-cell glyph would cross that limit, it is dropped whole and the row ends a cell short.
    const unsigned room = total <= columns ? columns : (columns > 0 ? columns - 1 : 0);
    std::string shown;
    unsigned used = 0;
    for (const Glyph& glyph : glyphs) {
        // A combining mark adds no cells, so it stays with the last character that fitted even
        // when the room is used up.
        if (used + glyph.cells > room) break;
        shown += glyph.bytes;
        used += glyph.cells;
    }
    if (total > columns && columns > 0) shown += ellipsis;
    return shown;
}

unsigned cellsIn(std::string_view text) {
    unsigned total = 0;
    for (const Glyph& glyph : glyphsOf(text)) total += glyph.cells;
    return total;
}

bool isBlank(const std::optional<std::string>& line) { return !line || TRVLyricsTuple::trimmedPart(*line).empty(); }

// "mm:ss" of the seconds, whole seconds down.
std::string clock(double seconds) {
    const auto whole = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

// The row is erased first, so that a shorter text leaves nothing of a longer one behind. An empty
// text still erases.
std::string row(std::string_view attributes, std::string_view text, TerminalSession::Style style) {
    using namespace escapes;
    std::string shown = std::string("\r").append(eraseLine);
    if (text.empty()) return shown;
    if (style == TerminalSession::Style::styled) return shown.append(attributes).append(text).append(plain);
    return shown.append(text);
}

}  // namespace

TerminalLyricsView::TerminalLyricsView(std::shared_ptr<const LyricsWithWordTimes> lyrics) : view_(std::move(lyrics)) {}

std::string TerminalLyricsView::nextRow(const std::vector<std::string>& next, unsigned short columns) {
    std::string text;
    for (const std::string& line : next) {
        if (isBlank(line)) continue;
        if (!text.empty()) {
            // Lines are added until the width is reached or passed, and fitted then cuts the
            // excess. With 20 columns and lines of 8 cells, the text grows to 8, 19 and 30 cells;
            // the cut keeps the first 19 and adds the ellipsis.
            if (cellsIn(text) >= columns) break;
            text.append(kSeparator);
        }
        text.append(line);
    }
    return fitted(text, columns);
}

std::string TerminalLyricsView::footer(double position, double end) {
    return clock(position) + " / " + clock(end) + "  " + tr("Ctrl-C quits, Ctrl-Z suspends");
}

std::string TerminalLyricsView::linesRows(const LyricsView::Frame& frame, unsigned short columns,
                                          TerminalSession::Style style) {
    using namespace escapes;
    const bool marked = style != TerminalSession::Style::styled;
    // The two cells are for the "> " or the indent below it. Taking the maximum first keeps the
    // subtraction from wrapping: 80 columns leave 78, 1 column leaves 0.
    const unsigned short room = marked ? static_cast<unsigned short>(std::max(columns, uint16_t{2}) - 2) : columns;
    const std::string current = isBlank(frame.current) ? "" : fitted(*frame.current, room);
    const std::string next = nextRow(frame.next, room);
    // An empty line gets no mark, so that row only erases it.
    std::string rows = row(highlighted, marked && !current.empty() ? "> " + current : current, style);
    return rows.append("\n").append(row(dimmed, marked && !next.empty() ? "  " + next : next, style));
}

std::string TerminalLyricsView::rows(const LyricsView::Frame& frame, unsigned short columns,
                                     TerminalSession::Style style) {
    // linesRows ends on the second row, so one step up returns to the first; withFooter ends on
    // the third and needs two.
    return linesRows(frame, columns, style).append(escapes::lineUp).append("\r");
}

std::string TerminalLyricsView::render(const LyricsView::Frame& frame, std::string_view footer, unsigned short columns,
                                       TerminalSession::Style style) {
    return withFooter(linesRows(frame, columns, style), footer, columns, style);
}

std::string TerminalLyricsView::withFooter(std::string rows, std::string_view footer, unsigned short columns,
                                           TerminalSession::Style style) {
    using namespace escapes;
    rows.append("\n").append(row(dimmed, fitted(footer, columns), style));
    return rows.append(lineUp).append(lineUp).append("\r");
}

std::string TerminalLyricsView::screenAt(double position, double end, TerminalSession::Style style) {
    const unsigned short columns = TerminalSession::columns();
    LyricsView::Frame frame = view_.frameWithNext(position, columns);
    if (style == TerminalSession::Style::dumb) {
        // The same string comes back for as long as the line lasts, and play's comparison keeps it
        // from being printed again in each frame.
        return isBlank(frame.current) ? std::string() : fitted(*frame.current, columns) + "\n";
    }
    // A long line is cut to the columns when it comes, not again in every frame it stays.
    if (!drawn_ || drawn_->frame != frame || drawn_->columns != columns) {
        std::string rows = linesRows(frame, columns, style);
        drawn_ = Drawn{std::move(frame), columns, std::move(rows)};
    }
    // The kept rows are copied and the footer is added to the copy, because the clock changes
    // while the lines stay the same.
    return withFooter(drawn_->rows, footer(position, end), columns, style);
}

int TerminalLyricsView::play(double from) {
    using namespace escapes;
    const TerminalSession::Style style = TerminalSession::style();
    const bool inPlace = style != TerminalSession::Style::dumb;
    // Room for the rows below the first, scrolling if need be, and the way out below them.
    const std::string reserve = inPlace ? std::string("\n\n").append(lineUp).append(lineUp) : "";
    const std::string leave = inPlace ? std::string(lineDown).append(lineDown).append("\r\n") : "";
    const double until = view_.end();
    const auto start = std::chrono::steady_clock::now();
    // The constructor clears earlier stop and suspend requests and installs the handlers, so it
    // has to run before the loop asks for either.
    TerminalSession terminal;
    TerminalSession::write(reserve);
    std::string shown;
    while (!TerminalSession::stopSignal()) {
        if (TerminalSession::suspendRequested()) {
            // The cursor goes below the rows first, so that what the shell prints while the
            // process is stopped does not land on them. Afterwards new room is reserved where the
            // cursor then is.
            TerminalSession::write(leave);
            terminal.suspend();
            TerminalSession::write(reserve);
            shown.clear();  // drawn anew
        }
        // Measured from the start rather than summed from the pauses, so slow frames cause no
        // drift: from 30, 12.5 seconds later, is 42.5. Time spent suspended counts too, so the
        // view resumes further on.
        const double position = from + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string screen = screenAt(position, until, style);
        if (screen != shown) {
            TerminalSession::write(screen);
            shown = std::move(screen);
        }
        // Checked after drawing, so that one frame is shown even when `from` is already at or past
        // the end.
        if (position >= until) break;
        TerminalSession::pause(frameMilliseconds);
    }
    TerminalSession::write(leave);  // leave the last frame on screen, below it
    // Read again after the loop, so a signal that arrives during the last frame still counts.
    // SIGINT gives 130, SIGTERM 143, as shells report them.
    const int signal = TerminalSession::stopSignal();
    return signal ? 128 + signal : 0;
}

}  // namespace quillo
