/*
 * Builds the rows of a GTK list box and reads the choice back from them, with the widgets as the
 * only state: a row's place is its source's rank, its widget name is the source's name, and its
 * switch says whether the source is asked. A flipped switch or a moved row ends in changed(),
 * which first sets what can be clicked and then hands the names to the callback. The signal
 * handlers keep a plain pointer to the SourceList, so it must live as long as its rows can send
 * signals.
 */
#include "desktop/SourceList.h"

#include "lyrics/sources/LyricsChain.h"
#include "services/Translation.h"

#include <algorithm>
#include <string_view>

namespace quillo::desktop {
namespace {

const char* const stepData = "quillo-step";

// What each source is, as the list names it.
const char* describe(std::string_view name) {
    // The text comes back untranslated, since N_ only marks it for translation; addRow()
    // translates it. A name not listed here gets the last text.
    if (name == "player") return N_("The player's own lyrics");
    if (name == "file") return N_("An LRC file beside the track");
    if (name == "tags") return N_("The track's tags");
    if (name == "cache") return N_("Lyrics kept from earlier");
    if (name == "lrclib") return N_("LRCLIB, the open lyrics database");
    return N_("The lyrics site");
}

// The rows in their order.
std::vector<GtkWidget*> rowsOf(GtkWidget* list) {
    std::vector<GtkWidget*> rows;
    for (GtkWidget* row = gtk_widget_get_first_child(list); row; row = gtk_widget_get_next_sibling(row)) rows.push_back(row);
    return rows;
}

// The row's switch, its first widget.
GtkSwitch* toggleOf(GtkWidget* row) {
    return GTK_SWITCH(gtk_widget_get_first_child(gtk_list_box_row_get_child(GTK_LIST_BOX_ROW(row))));
}

}  // namespace

SourceList::SourceList(const std::vector<std::string>& asked, Chosen chosen)
    : list_(gtk_list_box_new()), chosen_(std::move(chosen)) {
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list_), GTK_SELECTION_NONE);
    gtk_widget_add_css_class(list_, "frame");
    for (const auto& name : asked) addRow(name, true);
    // With "cache" and "file" asked, those two rows come first, then the rest of sourceNames() in
    // its own order; the search keeps an asked source from getting a second row.
    for (const auto& name : lyrics::LyricsChain::sourceNames()) {
        if (std::find(asked.begin(), asked.end(), name) == asked.end()) addRow(name, false);
    }
    updateSensitivity();
}

std::vector<std::string> SourceList::asked() const {
    std::vector<std::string> names;
    for (GtkWidget* row : rowsOf(list_)) {
        if (gtk_switch_get_active(toggleOf(row))) names.emplace_back(gtk_widget_get_name(row));
    }
    return names;
}

void SourceList::addRow(const std::string& name, bool asked) {
    GtkWidget* row = gtk_list_box_row_new();
    gtk_widget_set_name(row, name.c_str());
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_widget_set_margin_start(box, 6);
    gtk_widget_set_margin_end(box, 6);
    gtk_widget_set_margin_top(box, 4);
    gtk_widget_set_margin_bottom(box, 4);
    GtkWidget* toggle = gtk_switch_new();
    gtk_switch_set_active(GTK_SWITCH(toggle), asked);
    gtk_widget_set_valign(toggle, GTK_ALIGN_CENTER);
    // Connected after the switch got its first state, so building the rows does not call
    // changed().
    g_signal_connect_swapped(toggle, "notify::active", G_CALLBACK(+[](SourceList* self) { self->changed(); }), this);
    GtkWidget* label = gtk_label_new(tr(describe(name)).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_widget_set_hexpand(label, TRUE);
    gtk_widget_set_tooltip_text(label, name.c_str());
    gtk_accessible_update_relation(GTK_ACCESSIBLE(toggle), GTK_ACCESSIBLE_RELATION_LABELLED_BY, label, nullptr, -1);
    gtk_box_append(GTK_BOX(box), toggle);
    gtk_box_append(GTK_BOX(box), label);
    gtk_box_append(GTK_BOX(box), button("go-up-symbolic", N_("Ask it earlier"), -1));
    gtk_box_append(GTK_BOX(box), button("go-down-symbolic", N_("Ask it later"), 1));
    gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(row), box);
    gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(row), FALSE);
    gtk_list_box_append(GTK_LIST_BOX(list_), row);
}

GtkWidget* SourceList::button(const char* icon, const char* tip, int step) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon);
    gtk_button_set_has_frame(GTK_BUTTON(button), FALSE);
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    gtk_widget_set_tooltip_text(button, tr(tip).c_str());
    gtk_accessible_update_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_LABEL, tr(tip).c_str(), -1);
    // The button carries its direction, -1 or 1, so one handler serves both; the row's index is
    // read at the click, because moves change it.
    g_object_set_data(G_OBJECT(button), stepData, GINT_TO_POINTER(step));
    g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* button, gpointer self) {
        GtkWidget* row = gtk_widget_get_ancestor(GTK_WIDGET(button), GTK_TYPE_LIST_BOX_ROW);
        static_cast<SourceList*>(self)->move(row, GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), stepData)));
    }), this);
    return button;
}

void SourceList::move(GtkWidget* row, int step) {
    const int to = gtk_list_box_row_get_index(GTK_LIST_BOX_ROW(row)) + step;
    if (to < 0 || to >= static_cast<int>(rowsOf(list_).size())) return;
    // Removing the row drops the list's reference, so another is held until the row is back in.
    // The index counts the rows without this one: moving row 1 of three by 1 gives 2, the end of
    // the two that remain.
    g_object_ref(row);
    gtk_list_box_remove(GTK_LIST_BOX(list_), row);
    gtk_list_box_insert(GTK_LIST_BOX(list_), row, to);
    g_object_unref(row);
    changed();
}

void SourceList::changed() {
    updateSensitivity();
    const std::vector<std::string> names = asked();
    // The callback never gets an empty list.
    if (!names.empty() && chosen_) chosen_(names);
}

void SourceList::updateSensitivity() const {
    const std::vector<GtkWidget*> rows = rowsOf(list_);
    const bool onlyOne = asked().size() == 1;
    for (size_t at = 0; at < rows.size(); ++at) {
        GtkWidget* toggle = GTK_WIDGET(toggleOf(rows[at]));
        // The last switch still on is greyed out, which keeps the user from emptying the choice;
        // once a second one is on, both can be flipped.
        gtk_widget_set_sensitive(toggle, !(onlyOne && gtk_switch_get_active(GTK_SWITCH(toggle))));
        // The widgets are reached by their order in the box (switch, label, earlier, later), so a
        // change of that order in addRow() must be matched here.
        GtkWidget* label = gtk_widget_get_next_sibling(toggle);
        GtkWidget* earlier = gtk_widget_get_next_sibling(label);
        gtk_widget_set_sensitive(earlier, at > 0);
        gtk_widget_set_sensitive(gtk_widget_get_next_sibling(earlier), at + 1 < rows.size());
    }
}

}  // namespace quillo::desktop
