#pragma once

#include "desktop/LyricsWindow.h"

#include <filesystem>
#include <string>

namespace quillo::desktop {

// How the window was when it was last closed, remembered between runs in
// $XDG_STATE_HOME/quillo/window.json (~/.local/state): the full window's size, the compact
// strip's width, whether it was the strip, and the style. State, not settings: the user's
// defaults.json is never written for it.
struct WindowState {
    int width = 900;
    int height = 560;
    int compactWidth = 760;
    bool compact = false;
    std::string style;  // "light" or "dark"; empty: the desktop's

    static std::filesystem::path file();
    // The window as it was: its mode, its style and the size of that mode.
    LyricsWindow::Options windowOptions() const;
    // What the file holds; the defaults above for what it lacks or holds in another form.
    static WindowState load();
    // Takes in how the window is now (its mode's size, its mode and style) and writes the file,
    // keeping every other key of it; false when it could not be written (said on standard error).
    static bool remember(const LyricsWindow& window);
};

}  // namespace quillo::desktop
