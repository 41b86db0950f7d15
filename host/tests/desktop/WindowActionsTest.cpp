/*
 * Checks how a lyrics window turns keys and header buttons into requests to its owner. The fixture
 * gives a bare window four callbacks that append each request as text to one list, asked_. The
 * tests clear that list before a key press or click and compare all of it afterwards, so a request
 * that is missing, doubled or wrong shows up. The last test uses a window without callbacks, where
 * the same actions have to be disabled.
 */
#include "desktop/LyricsWindow.h"
#include "WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo::desktop {
namespace {

// What the keys and buttons of a window asked for, in order: "nudge -0.1", "save", "candidate 1", "reload".
class WindowActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::openDisplay();
        window_ = std::make_unique<LyricsWindow>(LyricsWindow::Options{});
        // The text is cut to four characters, which keeps the sign at the cost of a digit:
        // -0.100000 becomes "-0.1" and 0.100000 becomes "0.10".
        window_->setKeys({[this](double seconds) { asked_.push_back("nudge " + std::to_string(seconds).substr(0, 4)); },
                          [this] { asked_.push_back("save"); },
                          [this](int step) { asked_.push_back("candidate " + std::to_string(step)); },
                          [this] { asked_.push_back("reload"); }});
    }

    // The header's buttons, in their order.
    std::vector<GtkWidget*> buttons() const {
        std::vector<GtkWidget*> found;
        collect(GTK_WIDGET(window_->window()), found);
        return found;
    }

    // Goes depth first, adding a parent before its children, so buttons come out in the order they
    // are laid out. A button without an action name is passed over.
    static void collect(GtkWidget* widget, std::vector<GtkWidget*>& found) {
        if (GTK_IS_BUTTON(widget) && gtk_actionable_get_action_name(GTK_ACTIONABLE(widget))) found.push_back(widget);
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
            collect(child, found);
        }
    }

    std::unique_ptr<LyricsWindow> window_;
    std::vector<std::string> asked_;
};

TEST_F(WindowActionsTest, EachKeyActivatesItsAction) {
    struct Case {
        guint key;
        GdkModifierType modifiers;
        bool handled;
        const char* asked;
    };
    const auto none = GdkModifierType(0);
    // The several keys for one action cover the keypad, plus typed without Shift as the equals
    // key, and s in either case. Control with s must not count as plain s.
    const Case cases[] = {
        {GDK_KEY_minus,       none,             true,  "nudge -0.1"},
        {GDK_KEY_KP_Subtract, none,             true,  "nudge -0.1"},
        {GDK_KEY_plus,        none,             true,  "nudge 0.10"},
        {GDK_KEY_equal,       none,             true,  "nudge 0.10"},
        {GDK_KEY_KP_Add,      none,             true,  "nudge 0.10"},
        {GDK_KEY_s,           none,             true,  "save"},
        {GDK_KEY_S,           none,             true,  "save"},
        {GDK_KEY_n,           none,             true,  "candidate 1"},
        {GDK_KEY_p,           none,             true,  "candidate -1"},
        {GDK_KEY_r,           none,             true,  "reload"},
        {GDK_KEY_s,           GDK_CONTROL_MASK, false, nullptr},
        {GDK_KEY_q,           none,             false, nullptr},
    };
    for (const Case& c : cases) {
        asked_.clear();
        EXPECT_EQ(window_->actions().press(c.key, c.modifiers), c.handled) << gdk_keyval_name(c.key);
        // A null asked stands for an empty list: a key that is not handled must not cause a
        // request either.
        EXPECT_EQ(asked_, c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{})
            << gdk_keyval_name(c.key);
    }
}

TEST_F(WindowActionsTest, TheButtonsActivateTheActionsAndSayWhatTheyDo) {
    struct Case {
        const char* action;
        const char* tooltip;
        const char* asked;
    };
    const Case cases[] = {
        {"win.nudge",     "Earlier by 0.1 s (-)",                     "nudge -0.1"},
        {"win.nudge",     "Later by 0.1 s (+)",                       "nudge 0.10"},
        {"win.save",      "Save the offset into the lyrics file (S)", "save"},
        {"win.candidate", "The previous lyrics found (P)",            "candidate -1"},
        {"win.candidate", "The next lyrics found (N)",                "candidate 1"},
    };
    const auto found = buttons();
    // Stops here if the counts differ, because the loop uses one index for both the buttons and
    // the cases.
    ASSERT_EQ(found.size(), std::size(cases));
    for (size_t i = 0; i < found.size(); ++i) {
        asked_.clear();
        EXPECT_STREQ(gtk_actionable_get_action_name(GTK_ACTIONABLE(found[i])), cases[i].action);
        EXPECT_STREQ(gtk_widget_get_tooltip_text(found[i]), cases[i].tooltip);
        // Emitting clicked runs the button's action as a real click does, so the request passes
        // through the action and its parameter, such as the step of -1 or 1.
        g_signal_emit_by_name(found[i], "clicked");
        EXPECT_EQ(asked_, std::vector<std::string>{cases[i].asked}) << cases[i].tooltip;
    }
}

TEST_F(WindowActionsTest, AnActionNothingHandlesIsDisabledItsKeyNotTakenAndItsButtonGreyed) {
    // Replaces the fixture's window with one on which setKeys is not called, so its actions have
    // nothing to carry them out.
    window_ = std::make_unique<LyricsWindow>(LyricsWindow::Options{});
    EXPECT_FALSE(window_->actions().press(GDK_KEY_s));
    EXPECT_FALSE(window_->actions().press(GDK_KEY_c));
    // Without this check the loop below would pass on a window that had no buttons at all.
    ASSERT_FALSE(buttons().empty());
    for (GtkWidget* button : buttons()) EXPECT_FALSE(gtk_widget_get_sensitive(button));
}

}  // namespace
}  // namespace quillo::desktop
