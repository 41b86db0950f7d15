#pragma once

#include "desktop/LyricsArea.h"
#include "desktop/LyricsLayout.h"
#include "desktop/PreferencesDialog.h"
#include "desktop/WindowActions.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quillo::desktop {

// The lyrics window: a header (title; artist, source and offset), the lyrics view, an
// optional side panel and a message line. In compact mode only the view, undecorated and kept
// above other windows where the desktop allows.
class LyricsWindow {
public:
    struct Options {
        LyricsLayout::Mode mode = LyricsLayout::Mode::full;
        const LyricsStyle* style = nullptr;  // none: the desktop's
        int width = 900;
        int height = 560;
    };

    explicit LyricsWindow(const Options& options);
    ~LyricsWindow();
    LyricsWindow(const LyricsWindow&) = delete;
    LyricsWindow& operator=(const LyricsWindow&) = delete;

    GtkWindow* window() const { return GTK_WINDOW(window_); }
    const Options& options() const { return options_; }
    // The window's size now, as the user left it.
    std::pair<int, int> size() const;
    // What a screenshot shows: everything inside the window.
    GtkWidget* content() const { return content_; }
    LyricsArea& lyricsArea() { return area_; }

    // What the keys and buttons do: +/- move the offset by a tenth of a second, s saves it,
    // n/p show the next or previous lyrics found, r looks the lyrics up again.
    struct Keys {
        std::function<void(double seconds)> nudge;
        std::function<void()> save;
        std::function<void(int step)> candidate;
        std::function<void()> reload;
    };
    void setKeys(Keys keys);
    // Told when the preferences chose other lyrics sources or another order.
    void setSourcesListener(std::function<void()> changed) { sourcesChanged_ = std::move(changed); }
    // The window's actions and their keys.
    WindowActions& actions() { return actions_; }
    // Handles a key as the window does; whether it was one of the window's.
    bool press(guint key) { return actions_.press(key); }

    // The header's two lines: the title, and the artist, source and offset.
    void setHeader(const std::string& title, const std::string& artist, const std::string& source, double offset);
    // A side panel left of the lyrics (the chart tree); the window keeps a reference.
    void setSidePanel(GtkWidget* panel);
    // The message line below the lyrics (empty hides it).
    void setMessage(const std::string& text);

    std::string headerTitle() const;
    std::string headerDetail() const;
    std::string message() const;

    // The style from now on; none: the desktop's.
    void setStyle(const LyricsStyle* style);
    // The preferences dialog, once it has been opened.
    PreferencesDialog* preferences() const { return preferences_.get(); }

    void present();
    // Whether the user has closed the window.
    bool closed() const { return closed_; }

private:
    static gboolean closeRequested(GtkWindow* window, gpointer self);
    GtkWidget* makeHeader();
    GtkWidget* makeButtons();
    void handleOwnActions();
    // The lyrics fonts of the settings taken again, the lines measured in them at once.
    void fontsChanged();
    void makeCompact();

    Options options_;
    GtkWidget* window_;
    WindowActions actions_;
    GtkWidget* content_ = nullptr;
    GtkWidget* title_ = nullptr;
    GtkWidget* detail_ = nullptr;
    GtkWidget* paned_ = nullptr;
    GtkWidget* message_ = nullptr;
    LyricsArea area_;
    bool closed_ = false;
    std::optional<std::pair<int, int>> closedSize_;
    std::unique_ptr<PreferencesDialog> preferences_;
    std::function<void()> sourcesChanged_;
    GtkWindow* shortcuts_ = nullptr;
};

}  // namespace quillo::desktop
