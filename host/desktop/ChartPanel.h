#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/Liveness.h"
#include "plugins/RecommenderLookup.h"

class TRVRecommendNode;
class TRVSong;

namespace quillo::desktop {

class LyricsWindow;
class PlayerHandOver;

// The chart tree in a side panel: Vista's regions and their songs with the artists' photos.
// A line above the list tells which region is being read; photos appear as the artwork walk
// sets them; activating a song looks up its playable address and hands it to the player.
class ChartPanel {
public:
    explicit ChartPanel(LyricsWindow& window);
    ~ChartPanel();
    ChartPanel(const ChartPanel&) = delete;
    ChartPanel& operator=(const ChartPanel&) = delete;

    GtkWidget* widget() const { return panel_; }
    // Loads the plug-in and asks for the charts; failures are told in the panel.
    void refresh();
    // Where activated songs go (a NoPlayer until set).
    void setPlayer(std::shared_ptr<PlayerHandOver> player);
    // Whether the charts and their photos have come, or will not.
    bool settled() const;
    // Cancels the lookups and asks the plug-in's artwork walk to stop (the program waits for it
    // before it ends: RecommenderLookup::waitForWalks).
    void close();

    // Called after every change of the panel: its status line, its rows, a photo.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    std::string status() const;
    size_t regionCount() const { return regions_; }
    size_t songCount() const { return rows_.size(); }
    size_t photoCount() const;
    // Activates the song row at the index (as a click does).
    void activate(size_t song);

private:
    struct Row {
        std::shared_ptr<TRVSong> song;
        GtkWidget* row;
        GtkWidget* photo;
        bool hasPhoto = false;
    };

    void setStatus(const std::string& text);
    void changed() const;
    void regionRead(const std::string& name);
    void chartsCame(const RecommenderLookup::Charts& charts);
    void walkEnded();
    void fill(const TRVRecommendNode& root);
    void addSong(const std::shared_ptr<TRVSong>& song);
    void showPhotos();
    void addressCame(const std::optional<std::string>& url, const std::shared_ptr<TRVSong>& song);
    void handedOver(const std::string& title, const std::string& url, const std::optional<std::string>& refused);
    static void rowActivated(GtkListBox* list, GtkListBoxRow* row, gpointer self);

    LyricsWindow& window_;
    GtkWidget* panel_;
    GtkWidget* status_;
    GtkWidget* list_;
    Liveness alive_;  // what the player's answers look at
    std::unique_ptr<RecommenderLookup> lookup_;
    std::shared_ptr<PlayerHandOver> player_;
    std::vector<Row> rows_;
    std::function<void()> observer_;
    size_t regions_ = 0;
    bool filled_ = false;
    bool settled_ = false;
};

}  // namespace quillo::desktop
