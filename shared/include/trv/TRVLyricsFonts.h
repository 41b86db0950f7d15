#pragma once

#include <string>

// The user's two lyrics fonts as the settings give them at one moment, read once for a whole
// query rather than again for every line it measures.
struct TRVLyricsFonts {
    std::string font;
    std::string ideographicFont;

    // The fonts the settings name now (lyricsFont, lyricsIdeoFont).
    static TRVLyricsFonts current();
};
