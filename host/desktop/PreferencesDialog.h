#pragma once

#include "desktop/LyricsStyle.h"
#include "desktop/SourceList.h"
#include "platform/settings/Setting.h"

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quillo::desktop {

// The window's preferences: the lyrics fonts (GTK's font chooser), the style, the lyrics sources
// and their order, keeping the compact strip above other windows, and the sites' addresses. Each change is written at once
// through the settings (UserDefaults::persist: under the file's lock, replaced atomically,
// every other key kept), where every command reads it; the style is the window's own, remembered
// with its size.
class PreferencesDialog {
public:
    // What the window does when a preference changes.
    struct Changes {
        std::function<void()> fonts;
        std::function<void(const LyricsStyle* style)> style;  // none: the desktop's
        std::function<void(bool above)> keepAbove;
        std::function<void()> sources;
    };

    PreferencesDialog(GtkWindow* parent, const LyricsStyle* style, Changes changes);
    ~PreferencesDialog();
    PreferencesDialog(const PreferencesDialog&) = delete;
    PreferencesDialog& operator=(const PreferencesDialog&) = delete;

    void present();
    GtkWindow* window() const { return GTK_WINDOW(window_); }
    // The control of a setting (a font button, an entry, the switch, the list of lyrics sources) or
    // of "style" (a drop-down).
    GtkWidget* control(std::string_view key) const;
    // The line below the controls: why the last value was not taken, else empty.
    std::string message() const;

private:
    // The row's label.
    GtkWidget* addRow(const char* label, const char* key, GtkWidget* control);
    void addFont(const platform::Setting& setting, const char* label);
    void addStyle(const LyricsStyle* style);
    void addSources();
    void addKeepAbove();
    void addSite(const platform::Setting& setting);
    void fontChosen(GtkFontButton* button);
    void siteEdited(GtkEntry* entry);
    bool write(const platform::Setting& setting, const std::string& value);

    GtkWidget* window_;
    GtkWidget* grid_;
    GtkWidget* message_;
    int rows_ = 0;
    Changes changes_;
    std::map<std::string, GtkWidget*, std::less<>> controls_;
    std::unique_ptr<SourceList> sources_;
};

}  // namespace quillo::desktop
