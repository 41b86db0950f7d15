/*
 * Holds the two colour sets and picks one by name or from GTK's settings; callers get pointers or
 * references to these constants, never copies.
 */
#include "desktop/LyricsStyle.h"

#include <gtk/gtk.h>

namespace quillo::desktop {

// The values follow the order of the fields: name, background, band, current, sung, other, state.
const LyricsStyle LyricsStyle::light{
    "light", {0.98, 0.98, 0.97}, {0.87, 0.91, 0.98}, {0.10, 0.10, 0.12},
    {0.10, 0.37, 0.75}, {0.45, 0.45, 0.47}, {0.35, 0.35, 0.37},
};

const LyricsStyle LyricsStyle::dark{
    "dark", {0.12, 0.12, 0.13}, {0.17, 0.23, 0.33}, {0.96, 0.96, 0.96},
    {0.45, 0.70, 1.00}, {0.60, 0.60, 0.62}, {0.70, 0.70, 0.72},
};

const LyricsStyle* LyricsStyle::named(std::string_view name) {
    if (name == light.name) return &light;
    if (name == dark.name) return &dark;
    return nullptr;
}

namespace {

// A theme chosen dark by name: GTK_THEME=Adwaita:dark (which wins over the settings, as in GTK),
// or a theme named like Adwaita-dark.
bool themeIsDark(GtkSettings* settings) {
    // Once the variable is set it decides alone: GTK_THEME=Adwaita gives false even when the
    // settings name a theme ending in -dark.
    if (const char* forced = g_getenv("GTK_THEME")) return g_str_has_suffix(forced, ":dark");
    gchar* name = nullptr;
    g_object_get(settings, "gtk-theme-name", &name, nullptr);
    const bool dark = name && g_str_has_suffix(name, "-dark");
    // g_object_get hands over a copy of the string; g_free accepts null.
    g_free(name);
    return dark;
}

}  // namespace

const LyricsStyle& LyricsStyle::ofDesktop() {
    gboolean preferDark = FALSE;
    // Null without a display, in which case the light style is used.
    GtkSettings* settings = gtk_settings_get_default();
    if (settings) g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, nullptr);
    return preferDark || (settings && themeIsDark(settings)) ? dark : light;
}

}  // namespace quillo::desktop
