#include "desktop/LineRows.h"

#include "trv/HostStringServices.h"

#include <pango/pango.h>

#include <algorithm>
#include <string>

namespace quillo::desktop {
namespace {

float widthOf(std::string_view text, const TRVLyricsFonts& fonts) {
    return quillo::textSize(text, fonts.font, fonts.ideographicFont).width;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

uint32_t skipBlanks(std::string_view text, uint32_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

uint32_t trimBlanks(std::string_view text, uint32_t begin, uint32_t end) {
    while (end > begin && isBlank(text[end - 1])) --end;
    return end;
}

// The byte offsets a row may end at: where a line may break (before the character Pango's
// analysis marks), and, for a word longer than the room, between any two characters; both end
// with the text's end.
struct Breaks {
    std::vector<uint32_t> words;
    std::vector<uint32_t> characters;
};

Breaks breaksOf(std::string_view text) {
    const auto characters = static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    std::vector<PangoLogAttr> attributes(static_cast<size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attributes.data(),
                        characters + 1);
    Breaks breaks;
    const char* at = text.data();
    for (int index = 1; index < characters; ++index) {
        at = g_utf8_next_char(at);
        const auto offset = static_cast<uint32_t>(at - text.data());
        if (attributes[static_cast<size_t>(index)].is_line_break) breaks.words.push_back(offset);
        if (attributes[static_cast<size_t>(index)].is_cursor_position) breaks.characters.push_back(offset);
    }
    breaks.words.push_back(static_cast<uint32_t>(text.size()));
    breaks.characters.push_back(static_cast<uint32_t>(text.size()));
    return breaks;
}

// The farthest of the breaks after `begin` at which the row from `begin` fits the room, with
// its width; none (0) when not even the first fits. Rows grow with their end, so the search halves.
uint32_t farthestFit(std::string_view text, uint32_t begin, const std::vector<uint32_t>& breaks, float room,
                     const TRVLyricsFonts& fonts, float& width) {
    auto low = std::upper_bound(breaks.begin(), breaks.end(), begin);
    auto high = breaks.end();
    uint32_t found = 0;
    while (low < high) {
        const auto middle = low + (high - low) / 2;
        const uint32_t end = trimBlanks(text, begin, *middle);
        const float measured = widthOf(text.substr(begin, end - begin), fonts);
        if (measured <= room) {
            found = *middle;
            width = measured;
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return found;
}

}  // namespace

std::vector<LineRows::Row> LineRows::of(std::string_view text, float room, const TRVLyricsFonts& fonts) {
    const float whole = widthOf(text, fonts);
    if (whole <= room) return {{0, static_cast<uint32_t>(text.size()), whole}};
    const Breaks breaks = breaksOf(text);
    std::vector<Row> rows;
    for (uint32_t begin = skipBlanks(text, 0); begin < text.size();) {
        float width = 0.0f;
        uint32_t end = farthestFit(text, begin, breaks.words, room, fonts, width);
        if (end == 0) end = farthestFit(text, begin, breaks.characters, room, fonts, width);
        if (end == 0) {  // not even one character fits: it has a row of its own
            end = *std::upper_bound(breaks.characters.begin(), breaks.characters.end(), begin);
            width = widthOf(text.substr(begin, end - begin), fonts);
        }
        rows.push_back({begin, trimBlanks(text, begin, end), width});
        begin = skipBlanks(text, end);
    }
    return rows;
}

}  // namespace quillo::desktop
