/*
 * Builds a grid of labelled controls, filled from the settings when the dialog is made, and takes
 * up a changed value at once. addRow places a control in the next free row and records it under
 * its key. Fonts, sources and site addresses go through write, which checks the value and sets the
 * message line; the switch is persisted directly, and the style is passed on unwritten. Except for
 * the sites, the window then hears of the change through changes_.
 */
#include "desktop/PreferencesDialog.h"

#include "lyrics/sources/SourceOrder.h"
#include "platform/settings/SettingCheck.h"
#include "platform/settings/UserDefaults.h"
#include "services/HostSettings.h"
#include "services/Translation.h"
#include "settings/ProgramSettings.h"

#include <cctype>

namespace quillo::desktop {
namespace {

const char* const styleKey = "style";
const char* const settingData = "quillo-setting";

std::string valueOf(const platform::Setting& setting) {
    return platform::UserDefaults::standard().string(std::string(setting.key)).value_or(std::string(setting.fallback));
}

// A font as the settings hold it: "Family Size".
std::string settingText(const PangoFontDescription* font) {
    const char* family = pango_font_description_get_family(font);
    // Pango counts sizes in units of 1/PANGO_SCALE, that is 1/1024: 24576 gives 24, and 12800
    // (12.5 points) is cut to 12. A size that is unset or below one point gives 0 and is replaced
    // by 24.
    const int size = pango_font_description_get_size(font) / PANGO_SCALE;
    return std::string(family ? family : "Sans") + " " + std::to_string(size > 0 ? size : 24);
}

// "the lyrics site" as a label: "The lyrics site".
std::string labelOf(std::string_view help) {
    std::string label(help);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of a translated, non-ASCII text can be where char is signed.
    if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

}  // namespace

PreferencesDialog::PreferencesDialog(GtkWindow* parent, const LyricsStyle* style, Changes changes)
    : window_(gtk_window_new()), grid_(gtk_grid_new()), message_(gtk_label_new("")), changes_(std::move(changes)) {
    // A reference of the dialog's own beside GTK's: window_ stays valid through gtk_window_destroy
    // in the destructor, until the unref after it.
    g_object_ref_sink(window_);
    gtk_window_set_title(GTK_WINDOW(window_), tr("Preferences").c_str());
    gtk_window_set_transient_for(GTK_WINDOW(window_), parent);
    // Closing hides the window instead of destroying it, so present can show the same controls
    // again.
    gtk_window_set_hide_on_close(GTK_WINDOW(window_), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(window_), 620, -1);
    gtk_widget_set_margin_start(grid_, 18);
    gtk_widget_set_margin_end(grid_, 18);
    gtk_widget_set_margin_top(grid_, 18);
    gtk_widget_set_margin_bottom(grid_, 18);
    gtk_grid_set_row_spacing(GTK_GRID(grid_), 10);
    gtk_grid_set_column_spacing(GTK_GRID(grid_), 18);
    addFont(settings::lyricsFont, N_("Lyrics font"));
    addFont(settings::lyricsIdeoFont, N_("Font for Chinese and Japanese"));
    addStyle(style);
    addSources();
    addKeepAbove();
    // The rows for sites come from the tables themselves, so a new setting of the webAddress kind
    // gets its row without a change here.
    for (const auto& table : settingTables()) {
        for (const platform::Setting& setting : table) {
            if (setting.kind == platform::SettingKind::webAddress) addSite(setting);
        }
    }
    gtk_label_set_xalign(GTK_LABEL(message_), 0.0f);
    gtk_label_set_wrap(GTK_LABEL(message_), TRUE);
    // rows_ is now the first row below all controls. The fonts, style, sources and switch take
    // rows 0 to 4, so with two sites in rows 5 and 6 the message stands in row 7, across both
    // columns.
    gtk_grid_attach(GTK_GRID(grid_), message_, 0, rows_, 2, 1);
    gtk_widget_add_css_class(grid_, "background");
    gtk_window_set_child(GTK_WINDOW(window_), grid_);
}

PreferencesDialog::~PreferencesDialog() {
    gtk_window_destroy(GTK_WINDOW(window_));
    g_object_unref(window_);
}

void PreferencesDialog::present() { gtk_window_present(GTK_WINDOW(window_)); }

GtkWidget* PreferencesDialog::control(std::string_view key) const {
    const auto found = controls_.find(key);
    return found == controls_.end() ? nullptr : found->second;
}

std::string PreferencesDialog::message() const { return gtk_label_get_text(GTK_LABEL(message_)); }

GtkWidget* PreferencesDialog::addRow(const char* label, const char* key, GtkWidget* control) {
    GtkWidget* name = gtk_label_new(tr(label).c_str());
    gtk_label_set_xalign(GTK_LABEL(name), 0.0f);
    gtk_widget_set_hexpand(control, TRUE);
    // Ties the label to the control for screen readers. The null ends the list of labels and the
    // -1 ends the list of relations; both must stay.
    gtk_accessible_update_relation(GTK_ACCESSIBLE(control), GTK_ACCESSIBLE_RELATION_LABELLED_BY, name, nullptr, -1);
    gtk_grid_attach(GTK_GRID(grid_), name, 0, rows_, 1, 1);
    gtk_grid_attach(GTK_GRID(grid_), control, 1, rows_, 1, 1);
    ++rows_;
    controls_[key] = control;
    return name;
}

void PreferencesDialog::addFont(const platform::Setting& setting, const char* label) {
    GtkWidget* button = gtk_font_button_new_with_font(valueOf(setting).c_str());
    gtk_font_chooser_set_level(GTK_FONT_CHOOSER(button),
                               GtkFontChooserLevel(GTK_FONT_CHOOSER_LEVEL_FAMILY | GTK_FONT_CHOOSER_LEVEL_SIZE));
    // The widget keeps the setting's address, not a copy, so the setting must live as long as the
    // widget. The const is cast away because GLib takes a plain pointer; fontChosen reads it back
    // as const.
    g_object_set_data(G_OBJECT(button), settingData, const_cast<platform::Setting*>(&setting));
    g_signal_connect(button, "font-set", G_CALLBACK(+[](GtkFontButton* button, gpointer self) {
        static_cast<PreferencesDialog*>(self)->fontChosen(button);
    }), this);
    addRow(label, std::string(setting.key).c_str(), button);
}

void PreferencesDialog::fontChosen(GtkFontButton* button) {
    const auto* setting = static_cast<const platform::Setting*>(g_object_get_data(G_OBJECT(button), settingData));
    // The description belongs to the caller, so it is freed once its text is taken.
    PangoFontDescription* font = gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(button));
    if (!font) return;
    const std::string value = settingText(font);
    pango_font_description_free(font);
    if (write(*setting, value) && changes_.fonts) changes_.fonts();
}

void PreferencesDialog::addStyle(const LyricsStyle* style) {
    const std::string names[] = {tr("The desktop's"), tr("Light"), tr("Dark")};
    const char* const shown[] = {names[0].c_str(), names[1].c_str(), names[2].c_str(), nullptr};
    GtkWidget* choice = gtk_drop_down_new_from_strings(shown);
    // The positions follow names: 0 the desktop's, 1 light, 2 dark, and the handler below maps
    // them back in the same order. The style is recognised by its address, so a copy of the light
    // style would show as dark. The selection is set before the signal is connected, so that
    // filling the control is not taken for the user's choice.
    gtk_drop_down_set_selected(GTK_DROP_DOWN(choice), !style ? 0 : style == &LyricsStyle::light ? 1 : 2);
    g_signal_connect(choice, "notify::selected", G_CALLBACK(+[](GtkDropDown* choice, GParamSpec*, gpointer self) {
        const guint selected = gtk_drop_down_get_selected(choice);
        const LyricsStyle* chosen = selected == 1 ? &LyricsStyle::light : selected == 2 ? &LyricsStyle::dark : nullptr;
        auto& changes = static_cast<PreferencesDialog*>(self)->changes_;
        if (changes.style) changes.style(chosen);
    }), this);
    addRow(N_("Style"), styleKey, choice);
}

void PreferencesDialog::addSources() {
    sources_ = std::make_unique<SourceList>(lyrics::SourceOrder::configured(), [this](const std::vector<std::string>& names) {
        if (write(settings::lyricsSources, lyrics::SourceOrder::text(names)) && changes_.sources) changes_.sources();
    });
    GtkWidget* label =
        addRow(N_("Lyrics sources, in the order asked"), std::string(settings::lyricsSources.key).c_str(), sources_->widget());
    // The label stands level with the top of the list rather than at its middle.
    gtk_widget_set_valign(label, GTK_ALIGN_START);
}

void PreferencesDialog::addKeepAbove() {
    GtkWidget* toggle = gtk_switch_new();
    const auto above = platform::UserDefaults::standard().boolean(std::string(settings::keepCompactAbove.key));
    // A setting that was not stored yet shows as on.
    gtk_switch_set_active(GTK_SWITCH(toggle), above.value_or(true));
    gtk_widget_set_halign(toggle, GTK_ALIGN_START);
    g_signal_connect(toggle, "notify::active", G_CALLBACK(+[](GtkSwitch* toggle, GParamSpec*, gpointer self) {
        auto* dialog = static_cast<PreferencesDialog*>(self);
        const bool above = gtk_switch_get_active(toggle);
        // A boolean has no text to check, so it goes past write, and the message line stays as it
        // was.
        if (platform::UserDefaults::standard().persist(std::string(settings::keepCompactAbove.key), above) &&
            dialog->changes_.keepAbove) {
            dialog->changes_.keepAbove(above);
        }
    }), this);
    addRow(N_("Keep the compact strip above other windows"), std::string(settings::keepCompactAbove.key).c_str(), toggle);
}

void PreferencesDialog::addSite(const platform::Setting& setting) {
    GtkWidget* entry = gtk_entry_new();
    gtk_editable_set_text(GTK_EDITABLE(entry), valueOf(setting).c_str());
    gtk_widget_set_tooltip_text(entry, std::string(setting.key).c_str());
    g_object_set_data(G_OBJECT(entry), settingData, const_cast<platform::Setting*>(&setting));
    g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkEntry* entry, gpointer self) {
        static_cast<PreferencesDialog*>(self)->siteEdited(entry);
    }), this);
    // An address is taken on Enter and also when the focus leaves the entry, so an edit is not
    // lost by moving on. The entry owns the controller once it is added.
    GtkEventController* focus = gtk_event_controller_focus_new();
    g_signal_connect(focus, "leave", G_CALLBACK(+[](GtkEventControllerFocus* focus, gpointer self) {
        auto* entry = GTK_ENTRY(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(focus)));
        static_cast<PreferencesDialog*>(self)->siteEdited(entry);
    }), this);
    gtk_widget_add_controller(entry, focus);
    addRow(labelOf(tr(setting.help)).c_str(), std::string(setting.key).c_str(), entry);
}

void PreferencesDialog::siteEdited(GtkEntry* entry) {
    const auto* setting = static_cast<const platform::Setting*>(g_object_get_data(G_OBJECT(entry), settingData));
    const std::string value = gtk_editable_get_text(GTK_EDITABLE(entry));
    // Leaving the entry after Enter brings the same text a second time, and this stops it. valueOf
    // also gives the fallback, so passing through an untouched entry does not store the fallback
    // as if the user had chosen it. A refused text still differs from the setting, so it is
    // checked again on the next leave.
    if (value == valueOf(*setting)) return;
    write(*setting, value);
}

bool PreferencesDialog::write(const platform::Setting& setting, const std::string& value) {
    // The check comes before anything is stored, so a refused value leaves the setting unchanged
    // and the reason is shown. True is returned when the file was written, which also empties the
    // message line of an earlier problem.
    if (const auto problem = platform::settingProblem(setting, value)) {
        gtk_label_set_text(GTK_LABEL(message_), tr("{}; the setting is left as it was", {*problem}).c_str());
        return false;
    }
    const bool written = platform::UserDefaults::standard().persist(std::string(setting.key), value);
    gtk_label_set_text(GTK_LABEL(message_),
                       written ? "" : tr("The settings file could not be written; the change holds until quillo ends").c_str());
    return written;
}

}  // namespace quillo::desktop
