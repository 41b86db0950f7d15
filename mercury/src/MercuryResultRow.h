#pragma once

#include <optional>
#include <string_view>

namespace platform {
class Scanner;
}

// The cells of one row of the lyrics site's result table that the search reads, as views into
// the page.
struct MercuryResultRow {
    std::string_view title;     // cell 4, with its markup
    std::string_view artist;    // cell 6, with its markup
    std::string_view userInfo;  // cell 8
    std::string_view linkPath;  // from "/asp/lrc.asp" to the next space

    // Runs the row steps from the scanner's cursor, each skip going to the next occurrence
    // anywhere further on; none at the first step that fails, the cursor left where it stopped.
    static std::optional<MercuryResultRow> scan(platform::Scanner& scanner);
};
