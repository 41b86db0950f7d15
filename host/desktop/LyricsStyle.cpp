/*
 * Holds the two fixed colour sets and picks one by its exact name or by GTK's dark-theme setting.
 * Both lookups give the static objects themselves, so callers can tell the styles apart by
 * address.
 */
#include "desktop/LyricsStyle.h"

#include <gtk/gtk.h>

namespace quillo::desktop {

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

const LyricsStyle& LyricsStyle::ofDesktop() {
    // Stays FALSE, which means light, when there are no default settings to read.
    gboolean preferDark = FALSE;
    if (GtkSettings* settings = gtk_settings_get_default()) {
        g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, nullptr);
    }
    return preferDark ? dark : light;
}

}  // namespace quillo::desktop
