#pragma once

#include <string_view>

namespace quillo::desktop {

// The colours of the lyrics view, light or dark.
struct LyricsStyle {
    struct Colour {
        double red, green, blue;
    };

    // "light" or "dark"; none for another name.
    static const LyricsStyle* named(std::string_view name);
    // The desktop's preference: GTK's dark-theme setting, or a theme chosen in its dark variant.
    static const LyricsStyle& ofDesktop();
    static const LyricsStyle light;
    static const LyricsStyle dark;

    std::string_view name;
    Colour background;
    Colour band;      // behind the current line
    Colour current;   // the current line, and the part of it not yet sung
    Colour sung;      // the sung part of a word-timed current line, and a current line without word times
    Colour other;     // lines before and after
    Colour state;     // the state line
};

}  // namespace quillo::desktop
