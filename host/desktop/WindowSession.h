#pragma once

#include "desktop/LyricsSearch.h"
#include "desktop/LyricsWindow.h"
#include "lyrics/TextFile.h"
#include "lyrics/sources/CandidateStep.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRVLyrics;

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

class ChartPanel;
class PlayerFollower;

// One run of the window: opens it with what the command line asked for (a lyrics file, a
// search on the lyrics site, the player's lyrics, the chart panel), runs the loop until it is
// closed, or renders it once into a PNG file and ends.
class WindowSession {
public:
    struct Song {
        std::string title;
        std::string artist;
    };
    enum class PlayerUse {
        none,
        handOver,  // songs of the chart panel go to the player
        follow,    // the lyrics follow the player's track and clock, and songs go to it
    };
    struct Options {
        LyricsWindow::Options window;
        PlayerUse player = PlayerUse::none;
        std::string playerName;             // the player to use (playerctl's -p); empty: the one playing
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

    // Opens GTK's display; false, with the reason on standard error, when there is none.
    static bool openDisplay();
    // Opens the window and the lookups asked for. False, with the reason on standard error,
    // when there is no display.
    bool open();
    // Runs until the window is closed or the screenshot is written; the exit code.
    int run();

    const Options& options() const { return options_; }
    LyricsWindow& window() { return *window_; }
    ChartPanel* chartPanel() { return charts_.get(); }
    // Whether every lookup asked for has given its answer (or given up).
    bool settled() const;

    // The keys: the offset moved by the seconds, and the offset saved into the lyrics' file.
    void nudgeOffset(double seconds);
    void saveOffset();
    // The next (+1) or previous (-1) lyrics the lyrics site had for the song.
    void stepCandidate(int step);
    // The lyrics looked up (or read) again.
    void reload();

private:
    void showFile(const std::string& path);
    void startSearch(const Song& song);
    void showLyrics(std::shared_ptr<LyricsWithWordTimes> lyrics, const std::string& source);
    void showState(const std::string& state, const std::string& title, const std::string& source);
    void connectPlayer();
    bool following() const;
    // Takes in what the player changed or a lookup answered: the new track is shown at once,
    // its lyrics once the track follower's lookup has answered.
    void refreshFollowed();
    void showFollowed();
    LyricsClock clock() const;
    static gboolean screenshotTick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);

    Options options_;
    std::unique_ptr<LyricsWindow> window_;
    std::unique_ptr<PlayerFollower> follower_;  // before the panel that hands songs to it
    std::unique_ptr<ChartPanel> charts_;
    std::optional<TextFile> file_;  // the lyrics' own file as read, written back by saveOffset()
    std::optional<std::filesystem::path> savePath_;
    const TRVLyrics* shownFound_ = nullptr;  // the followed track's lyrics on show
    std::string source_;
    std::unique_ptr<LyricsSearch> search_;
    std::vector<LyricsSearch::Candidate> candidates_;
    std::optional<lyrics::CandidateStep> candidate_;  // which of them is shown
    int framesSettled_ = 0;
    std::optional<int> exitCode_;
};

}  // namespace quillo::desktop
