#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace quillo::desktop {

// The window's keys and buttons as actions of its group "win" (win.nudge(0.1), win.save,
// win.candidate(-1), ...) and a shortcut controller that activates them. An action is disabled
// until something handles it.
class WindowActions {
public:
    // One key of the window: its keys in GTK's accelerator form (alternatives joined by "|"), the
    // action with its argument, what it does in words (the shortcuts window, tooltips, screen
    // readers), and the label of its header button when it has one.
    struct Shortcut {
        const char* keys;
        const char* action;
        const char* argumentType;  // GVariant type ("d", "i"), or none
        double argument;
        const char* title;
        const char* button;
    };
    // Every key of the window, in the order the shortcuts window lists them.
    static std::span<const Shortcut> shortcuts();

    // Adds the group and the controller to the window (kept by it).
    explicit WindowActions(GtkWidget* window);
    WindowActions(const WindowActions&) = delete;
    WindowActions& operator=(const WindowActions&) = delete;

    // What the action ("nudge", without the group) does, with its argument (or null); enables it.
    void handle(std::string_view action, std::function<void(GVariant* argument)> handler);

    // Activates what the key (with the modifiers) is a shortcut of, as a key press in the
    // window does; whether it was one and enabled.
    bool press(guint key, GdkModifierType modifiers = GdkModifierType(0));

    // A button of the header that activates the shortcut's action, named for screen readers.
    static GtkWidget* button(const Shortcut& shortcut);

private:
    void addAction(const Shortcut& shortcut);
    static void activated(GSimpleAction* action, GVariant* argument, gpointer self);

    GtkWidget* window_;
    GSimpleActionGroup* group_;  // owned by the window
    GtkShortcutController* controller_;  // owned by the window
    std::map<std::string, std::function<void(GVariant*)>, std::less<>> handlers_;
};

}  // namespace quillo::desktop
