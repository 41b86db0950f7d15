#pragma once

#include "desktop/LyricsWindow.h"

#include <memory>
#include <optional>
#include <string>

namespace quillo::desktop {

class ChartPanel;
class LyricsSearch;
class ShownLyrics;

// One run of the window: opens it with what the command line asked for (a lyrics file, a
// search on the lyrics site, the chart panel), runs the loop until it is closed, or renders it
// once into a PNG file and ends.
class WindowSession {
public:
    struct Song {
        std::string title;
        std::string artist;
    };
    struct Options {
        LyricsWindow::Options window;
        std::optional<std::string> file;    // an LRC file to show
        std::optional<Song> search;         // lyrics looked up on the lyrics site
        bool charts = false;                // the chart panel
        double at = 0.0;                    // the clock's start, in seconds
        std::optional<std::string> screenshot;  // render once into this PNG and end
    };

    explicit WindowSession(Options options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the window and the lookups asked for. False, with the reason on standard error,
    // when there is no display.
    bool open();
    // Runs until the window is closed or the screenshot is written; the exit code.
    int run();

    LyricsWindow& window() { return *window_; }
    ChartPanel* chartPanel() { return charts_.get(); }
    // Whether every lookup asked for has given its answer (or given up).
    bool settled() const;

private:
    void showFile(const std::string& path);
    void startSearch(const Song& song);
    void showLyrics(std::shared_ptr<ShownLyrics> lyrics, const std::string& source);
    static gboolean screenshotTick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);

    Options options_;
    std::unique_ptr<LyricsWindow> window_;
    std::unique_ptr<ChartPanel> charts_;
    std::unique_ptr<LyricsSearch> search_;
    int framesSettled_ = 0;
    std::optional<int> exitCode_;
};

}  // namespace quillo::desktop
