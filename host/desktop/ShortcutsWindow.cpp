/*
 * Builds the window that lists the keys by writing a UI description from the table in
 * WindowActions and letting GtkBuilder read it. The texts are translated when the window is made.
 */
#include "desktop/ShortcutsWindow.h"

#include "desktop/WindowActions.h"
#include "services/Translation.h"

#include <algorithm>
#include <string>

namespace quillo::desktop {
namespace {

std::string escaped(const char* text) {
    char* escaped = g_markup_escape_text(text, -1);
    // The string g_markup_escape_text returns is newly allocated, so it is copied and then freed.
    std::string result = escaped;
    g_free(escaped);
    return result;
}

// The value goes in as it stands, so the caller must escape texts that could hold markup
// characters.
std::string property(const char* name, const std::string& value) {
    return "<property name=\"" + std::string(name) + "\">" + value + "</property>";
}

// GTK 4.8 builds a shortcuts window only from its UI description.
std::string description() {
    std::string shortcuts;
    for (const WindowActions::Shortcut& shortcut : WindowActions::shortcuts()) {
        std::string keys = shortcut.keys;
        // The table separates the keys of one action by a bar, the accelerator property by a
        // space: a|b becomes a b, shown as two keys for one action.
        std::replace(keys.begin(), keys.end(), '|', ' ');
        shortcuts += "<child><object class=\"GtkShortcutsShortcut\">" + property("accelerator", escaped(keys.c_str())) +
                     property("title", escaped(tr(shortcut.title).c_str())) + "</object></child>";
    }
    return "<interface><object class=\"GtkShortcutsWindow\" id=\"shortcuts\">" + property("modal", "1") +
           "<child><object class=\"GtkShortcutsSection\">" + property("section-name", "window") +
           "<child><object class=\"GtkShortcutsGroup\">" + property("title", escaped(tr("The lyrics window").c_str())) +
           shortcuts + "</object></child></object></child></object></interface>";
}

}  // namespace

GtkWindow* ShortcutsWindow::make(GtkWindow* parent) {
    GtkBuilder* builder = gtk_builder_new_from_string(description().c_str(), -1);
    // The builder lends its object without a reference, so one is taken before the builder is
    // released. It passes to the caller with the window.
    auto* window = GTK_WINDOW(g_object_ref(gtk_builder_get_object(builder, "shortcuts")));
    g_object_unref(builder);
    gtk_window_set_transient_for(window, parent);
    gtk_window_set_hide_on_close(window, TRUE);
    return window;
}

}  // namespace quillo::desktop
