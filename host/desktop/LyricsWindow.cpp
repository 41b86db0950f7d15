/*
 * Builds the lyrics window around the lyrics area, either as a full window with header, buttons,
 * side pane and message line, or as a bare compact strip. User commands arrive through the
 * window's actions, some handled here and the rest passed to the callbacks given to setKeys. In
 * compact mode the labels and the pane are not made, so the methods that fill them test for them
 * first. Closing only hides the window and records its last size; the widgets live until this
 * object is destroyed.
 */
#include "desktop/LyricsWindow.h"

#include "desktop/FrameSync.h"
#include "desktop/KeepAbove.h"
#include "desktop/PreferencesDialog.h"
#include "desktop/ShortcutsWindow.h"
#include "services/Translation.h"
#include "view/ShowableText.h"

#include <cstdio>

namespace quillo::desktop {
namespace {

constexpr int compactWidth = 760;

// The sign is always written: 0.5 becomes "+0.50" and -1.25 stays "-1.25".
std::string offsetText(double offset) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%+.2f", offset);
    return tr("offset {} s", {seconds});
}

// A label that was not made, as in compact mode, reads as empty.
std::string labelText(GtkWidget* label) { return label ? gtk_label_get_text(GTK_LABEL(label)) : ""; }

}  // namespace

LyricsWindow::LyricsWindow(const Options& options)
    : options_(options), window_(gtk_window_new()), actions_(window_), area_(options.mode) {
    // Takes a reference of its own, so window_ stays a valid pointer until the destructor gives it
    // up, even after the window has been destroyed.
    g_object_ref_sink(window_);
    gtk_window_set_title(GTK_WINDOW(window_), tr("Quillo lyrics").c_str());
    g_signal_connect(window_, "close-request", G_CALLBACK(closeRequested), this);
    FrameSync::follow(window_);
    setStyle(options.style);
    handleOwnActions();
    // Returns before any of the widgets below are made; the area alone becomes the content.
    if (options.mode == LyricsLayout::Mode::compact) {
        makeCompact();
        return;
    }
    content_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_add_css_class(content_, "background");  // the window's own colours, in a screenshot too
    GtkWidget* top = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget* header = makeHeader();
    gtk_widget_set_hexpand(header, TRUE);
    gtk_box_append(GTK_BOX(top), header);
    gtk_box_append(GTK_BOX(top), makeButtons());
    gtk_box_append(GTK_BOX(content_), top);
    paned_ = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_paned_set_end_child(GTK_PANED(paned_), area_.widget());
    // Extra width goes to the lyrics when the window grows, and neither side can be dragged below
    // its minimum size.
    gtk_paned_set_resize_start_child(GTK_PANED(paned_), FALSE);
    gtk_paned_set_shrink_start_child(GTK_PANED(paned_), FALSE);
    gtk_paned_set_shrink_end_child(GTK_PANED(paned_), FALSE);
    gtk_widget_set_vexpand(paned_, TRUE);
    gtk_box_append(GTK_BOX(content_), paned_);
    message_ = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(message_), 0.0f);
    gtk_widget_set_margin_start(message_, 12);
    gtk_widget_set_margin_top(message_, 4);
    gtk_widget_set_margin_bottom(message_, 4);
    // Hidden until there is something to say, so it takes no room under the lyrics.
    gtk_widget_set_visible(message_, FALSE);
    gtk_box_append(GTK_BOX(content_), message_);
    gtk_window_set_child(GTK_WINDOW(window_), content_);
    gtk_window_set_default_size(GTK_WINDOW(window_), options.width, options.height);
}

LyricsWindow::~LyricsWindow() {
    // The dialog goes first: its callbacks capture this object and it was made with window_ as its
    // parent.
    preferences_.reset();
    if (shortcuts_) {
        gtk_window_destroy(shortcuts_);
        g_object_unref(shortcuts_);
    }
    // Disconnected before the window is destroyed, so that no handler runs with a half-destroyed
    // object as its data.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_window_destroy(GTK_WINDOW(window_));
    g_object_unref(window_);
}

GtkWidget* LyricsWindow::makeHeader() {
    GtkWidget* header = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_widget_set_margin_start(header, 16);
    gtk_widget_set_margin_end(header, 16);
    gtk_widget_set_margin_top(header, 10);
    gtk_widget_set_margin_bottom(header, 8);
    title_ = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(title_), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(title_), PANGO_ELLIPSIZE_END);
    gtk_widget_add_css_class(title_, "title-2");
    detail_ = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(detail_), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(detail_), PANGO_ELLIPSIZE_END);
    gtk_widget_add_css_class(detail_, "dim-label");
    gtk_box_append(GTK_BOX(header), title_);
    gtk_box_append(GTK_BOX(header), detail_);
    return header;
}

GtkWidget* LyricsWindow::makeButtons() {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
    gtk_widget_set_margin_end(box, 12);
    GMenu* menu = g_menu_new();
    for (const WindowActions::Shortcut& shortcut : WindowActions::shortcuts()) {
        if (shortcut.button) gtk_box_append(GTK_BOX(box), WindowActions::button(shortcut));
        // An action with a button is left out of the menu. One that needs an argument and has no
        // button appears in neither place, as a menu entry made this way carries no argument.
        if (!shortcut.button && !shortcut.argumentType) g_menu_append(menu, shortcut.title, shortcut.action);
    }
    GtkWidget* menuButton = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(menuButton), "open-menu-symbolic");
    gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(menuButton), G_MENU_MODEL(menu));
    gtk_widget_set_tooltip_text(menuButton, "Menu");
    // The button shows only an icon, so screen readers need the label; the -1 ends the list of
    // properties.
    gtk_accessible_update_property(GTK_ACCESSIBLE(menuButton), GTK_ACCESSIBLE_PROPERTY_LABEL, "Menu", -1);
    gtk_menu_button_set_has_frame(GTK_MENU_BUTTON(menuButton), FALSE);
    // The menu button holds its own reference to the model by now.
    g_object_unref(menu);
    gtk_box_append(GTK_BOX(box), menuButton);
    return box;
}

void LyricsWindow::handleOwnActions() {
    actions_.handle("preferences", [this](GVariant*) {
        // Made on first use and kept, so later calls bring the same dialog forward. It receives
        // the style in force at that moment and reports later changes through these callbacks.
        if (!preferences_) {
            PreferencesDialog::Changes changes{[this] { fontsChanged(); }, [this](const LyricsStyle* style) { setStyle(style); },
                                               [this](bool above) {
                                                   // A full window ignores the keep-above choice at
                                                   // this point.
                                                   if (options_.mode == LyricsLayout::Mode::compact) KeepAbove::set(window_, above);
                                               },
                                               [this] {
                                                   // Looked up when the change happens, not when the
                                                   // dialog is made, so a callback set in between is
                                                   // used.
                                                   if (sourcesChanged_) sourcesChanged_();
                                               }};
            preferences_ = std::make_unique<PreferencesDialog>(GTK_WINDOW(window_), options_.style, std::move(changes));
        }
        preferences_->present();
    });
    actions_.handle("shortcuts", [this](GVariant*) {
        // Also made once and kept; the destructor destroys it and drops the reference.
        if (!shortcuts_) shortcuts_ = ShortcutsWindow::make(GTK_WINDOW(window_));
        gtk_window_present(shortcuts_);
    });
}

// Null means no style of its own: the window follows the desktop.
void LyricsWindow::setStyle(const LyricsStyle* style) {
    options_.style = style;
    // The rest of the window follows the style asked for, or the desktop's again.
    GtkSettings* settings = gtk_settings_get_default();
    if (style) {
        g_object_set(settings, "gtk-application-prefer-dark-theme", style == &LyricsStyle::dark, nullptr);
    } else {
        // Must come before ofDesktop below, which reads this same setting; without the reset a
        // dark style chosen earlier would be taken for the desktop's preference.
        gtk_settings_reset_property(settings, "gtk-application-prefer-dark-theme");
    }
    area_.setStyle(style ? *style : LyricsStyle::ofDesktop());
}

void LyricsWindow::fontsChanged() {
    area_.reloadFonts();
    if (options_.mode == LyricsLayout::Mode::compact) {
        // The strip's height depends on the fonts, so it is asked for again after the reload,
        // while the width stays as the user left it.
        gtk_window_set_default_size(GTK_WINDOW(window_), size().first, area_.compactHeight());
    }
}

// Each callback is moved into its handler and called without a test, so all four must be set. The
// arguments are read as a double for nudge and an int32 for candidate, and the actions have to be
// declared with those types.
void LyricsWindow::setKeys(Keys keys) {
    actions_.handle("nudge", [nudge = std::move(keys.nudge)](GVariant* seconds) { nudge(g_variant_get_double(seconds)); });
    actions_.handle("save", [save = std::move(keys.save)](GVariant*) { save(); });
    actions_.handle("candidate",
                    [candidate = std::move(keys.candidate)](GVariant* step) { candidate(g_variant_get_int32(step)); });
    actions_.handle("reload", [reload = std::move(keys.reload)](GVariant*) { reload(); });
}

void LyricsWindow::makeCompact() {
    content_ = area_.widget();
    gtk_window_set_child(GTK_WINDOW(window_), content_);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    // A width of zero or less in the options stands for the default; the height is not taken from
    // the options but from the area.
    gtk_window_set_default_size(GTK_WINDOW(window_), options_.width > 0 ? options_.width : compactWidth,
                                area_.compactHeight());
    KeepAbove::onRealize(window_);
}

void LyricsWindow::setHeader(const std::string& title, const std::string& artist, const std::string& source,
                             double offset) {
    FrameSync::check(window_);  // a new track: a window manager may have come or gone meanwhile
    if (options_.mode == LyricsLayout::Mode::compact) {
        // Keeps the present width and puts the height back to what the area needs.
        gtk_window_set_default_size(GTK_WINDOW(window_), size().first, area_.compactHeight());
    }
    // Without a title there is no track to tell of: the source (or why there is none) alone. The
    // players' texts lose their controls: the X title reaches pagers and bars that print it.
    const std::string shownTitle = title.empty() ? tr("No track") : ShowableText::of(title);
    gtk_window_set_title(GTK_WINDOW(window_), (shownTitle + " - Quillo").c_str());
    // The window title above is set in both modes; the labels exist only in the full window.
    if (!title_) return;
    gtk_label_set_text(GTK_LABEL(title_), shownTitle.c_str());
    std::string detail = source;
    if (!title.empty()) {
        // Gives for example "Unknown artist · source · offset +0.50 s", with a middle dot between
        // the parts.
        detail = (artist.empty() ? tr("Unknown artist") : artist) + "  \u00b7  " + source + "  \u00b7  " + offsetText(offset);
    }
    // Filtered after the parts are joined, so the source text loses its controls as well as the
    // artist.
    gtk_label_set_text(GTK_LABEL(detail_), ShowableText::of(detail).c_str());
}

void LyricsWindow::setSidePanel(GtkWidget* panel) {
    // Without a pane, as in compact mode, the panel is not attached to anything.
    if (!paned_) return;
    gtk_paned_set_start_child(GTK_PANED(paned_), panel);
}

void LyricsWindow::setMessage(const std::string& text) {
    if (!message_) return;
    gtk_label_set_text(GTK_LABEL(message_), text.c_str());
    // An empty text hides the line again and gives its room back to the lyrics.
    gtk_widget_set_visible(message_, !text.empty());
}

std::string LyricsWindow::headerTitle() const { return labelText(title_); }
std::string LyricsWindow::headerDetail() const { return labelText(detail_); }
std::string LyricsWindow::message() const { return labelText(message_); }

std::pair<int, int> LyricsWindow::size() const {
    // After closing, the size saved by closeRequested is the answer.
    if (closedSize_) return *closedSize_;
    // GTK keeps the default size as asked for; the window's own is the size the user gave it.
    int width = gtk_widget_get_width(window_);
    int height = gtk_widget_get_height(window_);
    // A window not yet laid out reports 0 by 0, so the size asked for stands in.
    if (width <= 0 || height <= 0) gtk_window_get_default_size(GTK_WINDOW(window_), &width, &height);
    return {width, height};
}

void LyricsWindow::present() { gtk_window_present(GTK_WINDOW(window_)); }

gboolean LyricsWindow::closeRequested(GtkWindow*, gpointer self) {
    auto* window = static_cast<LyricsWindow*>(self);
    window->closedSize_ = window->size();  // a hidden window has none
    window->closed_ = true;
    gtk_widget_set_visible(window->window_, FALSE);  // destroyed with this object
    // TRUE tells GTK that the request is handled; its own handler would destroy the window while
    // this object still uses it.
    return TRUE;
}

}  // namespace quillo::desktop
