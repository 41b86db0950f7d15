#include "terminal/TerminalLyricsView.h"

#include "platform/text/CJK.h"
#include "terminal/TerminalEscapes.h"
#include "terminal/TerminalSession.h"
#include "terminal/TerminalText.h"
#include "trv/HostDefaultsServices.h"
#include "trv/HostStringServices.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <chrono>

namespace quillo {
namespace {

constexpr int frameMilliseconds = 40;
constexpr std::string_view gap = "  ";
constexpr std::string_view ellipsis = "\u2026";

// Terminal cells a code point takes: two for wide East Asian forms, none for marks that
// combine with the character before.
unsigned cellsOf(char32_t c) {
    const int8_t category = u_charType(static_cast<UChar32>(c));
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR) return 0;
    const int32_t width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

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
    const unsigned room = total <= columns ? columns : (columns > 0 ? columns - 1 : 0);
    std::string shown;
    unsigned used = 0;
    for (const Glyph& glyph : glyphs) {
        if (used + glyph.cells > room) break;
        shown += glyph.bytes;
        used += glyph.cells;
    }
    if (total > columns && columns > 0) shown += ellipsis;
    return shown;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(text.empty() ? "" : gap).append(line);
    return text;
}

}  // namespace

TerminalLyricsView::TerminalLyricsView(std::shared_ptr<const TRVLyrics> lyrics) : view_(std::move(lyrics)) {}

std::string TerminalLyricsView::render(const LyricsView::Frame& frame, unsigned short columns) {
    using namespace escapes;
    std::string screen = std::string("\r").append(eraseLine);
    if (frame.current) screen.append(highlighted).append(fitted(*frame.current, columns)).append(plain);
    screen.append("\r\n").append(eraseLine);
    if (!frame.next.empty()) screen.append(dimmed).append(fitted(joined(frame.next), columns)).append(plain);
    screen.append(lineUp).append("\r");
    return screen;
}

int TerminalLyricsView::play(double from) const {
    // The terminal's columns in the regular font's units: one column is as wide as an "M".
    const float columnWidth = quillo::textSize("M", quillo::lyricsFont(), quillo::lyricsIdeoFont()).width;
    const double until = view_.end();
    const auto start = std::chrono::steady_clock::now();
    TerminalSession terminal;
    TerminalSession::write(std::string("\n").append(escapes::lineUp));  // room for the second row, scrolling if need be
    std::string shown;
    while (!TerminalSession::stopSignal()) {
        const double position = from + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const unsigned short columns = TerminalSession::columns();
        std::string screen = render(view_.frameAt(position, columns * std::max(columnWidth, 1.0f)), columns);
        if (screen != shown) {
            TerminalSession::write(screen);
            shown = std::move(screen);
        }
        if (position >= until) break;
        TerminalSession::pause(frameMilliseconds);
    }
    TerminalSession::write(std::string(escapes::lineDown).append("\r\n"));  // leave the last frame on screen, below it
    const int signal = TerminalSession::stopSignal();
    return signal ? 128 + signal : 0;
}

}  // namespace quillo
