#pragma once

#include "trv/TRVLyricsFonts.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillo::desktop {

// Where a line too wide for the view is broken into rows: at the places Unicode's line
// breaking allows (between words, between ideographs), each row as long as fits the room,
// measured as the lyrics document measures its lines. A word longer than the room is broken
// between its characters.
class LineRows {
public:
    struct Row {
        uint32_t begin = 0;  // byte range of the line's text, without the blanks at the break
        uint32_t end = 0;
        float width = 0.0f;  // measured, unscaled
    };

    // The rows of the text in a room of that many units; one row when the text is no wider.
    static std::vector<Row> of(std::string_view text, float room, const TRVLyricsFonts& fonts);
};

}  // namespace quillo::desktop
