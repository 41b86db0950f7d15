/*
 * Turns one table of shortcuts into GTK actions, key triggers and header buttons, so that a key
 * and its button run the same action with the same argument. The constructor makes the actions
 * disabled and hangs their group and the controller on the window; handle() then stores a function
 * under an action's name and enables it. A key, a button or press() leads through GTK to
 * activated(), which finds the function by that name. The actions keep a pointer to the
 * WindowActions, so it must outlive their use.
 */
#include "desktop/WindowActions.h"

#include "services/Translation.h"

#include <string>

namespace quillo::desktop {
namespace {

// The user-visible words of the keys, in one place for the translations.
const WindowActions::Shortcut allShortcuts[] = {
    {"minus|KP_Subtract", "win.nudge", "d", -0.1, N_("Earlier by 0.1 s"), "\u22120.1"},
    {"plus|equal|KP_Add", "win.nudge", "d", 0.1, N_("Later by 0.1 s"), "+0.1"},
    {"s", "win.save", nullptr, 0, N_("Save the offset into the lyrics file"), N_("Save")},
    {"p", "win.candidate", "i", -1, N_("The previous lyrics found"), "\u25c0"},
    {"n", "win.candidate", "i", 1, N_("The next lyrics found"), "\u25b6"},
    {"r", "win.reload", nullptr, 0, N_("Look the lyrics up again"), nullptr},
    {"c", "win.compact", nullptr, 0, N_("Compact strip or full window"), nullptr},
    {"<Control>n", "win.new-window", nullptr, 0, N_("New window"), nullptr},
    {"<Control>comma", "win.preferences", nullptr, 0, N_("Preferences"), nullptr},
    {"<Control>question", "win.shortcuts", nullptr, 0, N_("Keyboard shortcuts"), nullptr},
    {"<Control>w", "window.close", nullptr, 0, N_("Close the window"), nullptr},
};

const char* const groupName = "win";

// The value must have the type the action was made with, so both follow argumentType: "i" turns
// -1.0 into the int32 -1, another type gives a double. The result is floating and is taken over by
// the shortcut or button it is set on.
GVariant* argumentOf(const WindowActions::Shortcut& shortcut) {
    if (!shortcut.argumentType) return nullptr;
    if (std::string_view(shortcut.argumentType) == "i") return g_variant_new_int32(static_cast<int>(shortcut.argument));
    return g_variant_new_double(shortcut.argument);
}

bool triggeredBy(GtkShortcutTrigger* trigger, guint key, GdkModifierType modifiers) {
    // GTK nests alternatives in pairs, so three keys such as plus, equal and KP_Add need the
    // recursion.
    if (GTK_IS_ALTERNATIVE_TRIGGER(trigger)) {
        auto* either = GTK_ALTERNATIVE_TRIGGER(trigger);
        return triggeredBy(gtk_alternative_trigger_get_first(either), key, modifiers) ||
               triggeredBy(gtk_alternative_trigger_get_second(either), key, modifiers);
    }
    if (!GTK_IS_KEYVAL_TRIGGER(trigger)) return false;
    auto* keyval = GTK_KEYVAL_TRIGGER(trigger);
    // The key is lowered first, so S without modifiers matches "s"; the modifiers must be exactly
    // the same, so Control with Shift does not match "<Control>n".
    return gtk_keyval_trigger_get_keyval(keyval) == gdk_keyval_to_lower(key) &&
           gtk_keyval_trigger_get_modifiers(keyval) == modifiers;
}

// "Earlier by 0.1 s (-)": what it does and its first key.
std::string tooltipOf(const WindowActions::Shortcut& shortcut) {
    const std::string keys = shortcut.keys;
    guint key = 0;
    GdkModifierType modifiers{};
    // Only the first alternative is named: "minus|KP_Subtract" is cut to "minus", and a single key
    // stays whole because find() then gives npos. Keys that cannot be parsed leave the title
    // alone.
    if (!gtk_accelerator_parse(keys.substr(0, keys.find('|')).c_str(), &key, &modifiers)) return tr(shortcut.title);
    char* label = gtk_accelerator_get_label(key, modifiers);
    std::string tip = tr(shortcut.title) + " (" + label + ")";
    g_free(label);
    return tip;
}

}  // namespace

std::span<const WindowActions::Shortcut> WindowActions::shortcuts() { return allShortcuts; }

WindowActions::WindowActions(GtkWidget* window)
    : window_(window), group_(g_simple_action_group_new()),
      controller_(GTK_SHORTCUT_CONTROLLER(gtk_shortcut_controller_new())) {
    for (const Shortcut& shortcut : allShortcuts) {
        addAction(shortcut);
        // The shortcut takes over the trigger and the action, and the controller takes over the
        // shortcut, so none of them is released here.
        GtkShortcut* made = gtk_shortcut_new(gtk_shortcut_trigger_parse_string(shortcut.keys),
                                             gtk_named_action_new(shortcut.action));
        if (GVariant* argument = argumentOf(shortcut)) gtk_shortcut_set_arguments(made, argument);
        gtk_shortcut_controller_add_shortcut(controller_, made);
    }
    gtk_widget_insert_action_group(window_, groupName, G_ACTION_GROUP(group_));
    // The window holds its own reference by now, so group_ stays valid only while the window keeps
    // the group.
    g_object_unref(group_);
    gtk_widget_add_controller(window_, GTK_EVENT_CONTROLLER(controller_));
}

void WindowActions::addAction(const Shortcut& shortcut) {
    const std::string_view full = shortcut.action;
    const std::string prefix = std::string(groupName) + ".";
    if (!full.starts_with(prefix)) return;  // GTK's own, such as window.close
    const std::string name(full.substr(prefix.size()));
    if (g_action_map_lookup_action(G_ACTION_MAP(group_), name.c_str())) return;  // one action, several keys
    // The first entry of an action fixes its parameter type, so further keys for it must use the
    // same one.
    const GVariantType* type = shortcut.argumentType ? G_VARIANT_TYPE(shortcut.argumentType) : nullptr;
    GSimpleAction* action = g_simple_action_new(name.c_str(), type);
    g_simple_action_set_enabled(action, FALSE);
    g_signal_connect(action, "activate", G_CALLBACK(activated), this);
    g_action_map_add_action(G_ACTION_MAP(group_), G_ACTION(action));
    g_object_unref(action);
}

void WindowActions::handle(std::string_view action, std::function<void(GVariant*)> handler) {
    const std::string name(action);
    GAction* found = g_action_map_lookup_action(G_ACTION_MAP(group_), name.c_str());
    if (!found) return;
    // Stored before the action is enabled, so an activation finds it. A second call for the same
    // action replaces the function.
    handlers_[name] = std::move(handler);
    g_simple_action_set_enabled(G_SIMPLE_ACTION(found), TRUE);
}

void WindowActions::activated(GSimpleAction* action, GVariant* argument, gpointer self) {
    auto& handlers = static_cast<WindowActions*>(self)->handlers_;
    const auto found = handlers.find(g_action_get_name(G_ACTION(action)));
    if (found != handlers.end() && found->second) found->second(argument);
}

bool WindowActions::press(guint key, GdkModifierType modifiers) {
    GListModel* list = G_LIST_MODEL(controller_);
    for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
        auto* shortcut = static_cast<GtkShortcut*>(g_list_model_get_item(list, i));
        const bool matches = triggeredBy(gtk_shortcut_get_trigger(shortcut), key, modifiers);
        // The first matching shortcut decides: if its action is disabled, the result is false and
        // no later one is tried.
        const bool done = matches && gtk_shortcut_action_activate(gtk_shortcut_get_action(shortcut),
                                                                  GTK_SHORTCUT_ACTION_EXCLUSIVE, window_,
                                                                  gtk_shortcut_get_arguments(shortcut));
        g_object_unref(shortcut);
        if (matches) return done;
    }
    return false;
}

// The shortcut must have a button text, which the entries from win.reload on lack. GTK greys the
// button out while its action is disabled.
GtkWidget* WindowActions::button(const Shortcut& shortcut) {
    GtkWidget* button = gtk_button_new_with_label(tr(shortcut.button).c_str());
    gtk_actionable_set_action_name(GTK_ACTIONABLE(button), shortcut.action);
    if (GVariant* argument = argumentOf(shortcut)) gtk_actionable_set_action_target_value(GTK_ACTIONABLE(button), argument);
    gtk_widget_set_tooltip_text(button, tooltipOf(shortcut).c_str());
    gtk_accessible_update_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_LABEL, tr(shortcut.title).c_str(), -1);
    gtk_widget_add_css_class(button, "flat");
    return button;
}

}  // namespace quillo::desktop
