// The window's preferences, written through the settings that every command reads.
#include "QuilloProgram.h"
#include "WindowTesting.h"
#include "desktop/PreferencesDialog.h"
#include "desktop/Screenshot.h"
#include "platform/image/Image.h"
#include "desktop/WindowSession.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVLyrics.h"
#include "view/LyricsWithWordTimes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quillo::desktop {
namespace {

using nlohmann::json;

const std::string sample = testing::sampleLrc().string();

// Opens a real window on the sample with the preferences dialog showing, and points the settings
// at a JSON file of the test's own. A test changes a control, then looks at the file, at the
// window and, where it matters, at what a separate quillo process makes of the same file.
class PreferencesTest : public ::testing::Test {
protected:
    // The order matters: the variable has to name the test's file before the shared settings are
    // reset, and both must be done before the session opens. The foreign key with a nested value
    // is there to show that a write leaves alone what it does not know.
    void SetUp() override {
        testing::openDisplay();
        settings_ = testing::writeFile("defaults.json", R"({"lyricsFont": "DejaVu Sans 24",
            "lyricsIdeoFont": "WenQuanYi Micro Hei 24", "someoneElsesKey": {"kept": [1, 2]}})");
        previous_ = std::getenv("QUILLO_DEFAULTS");
        ::setenv("QUILLO_DEFAULTS", settings_.c_str(), 1);
        platform::UserDefaults::standard().reset();
        WindowSession::Options options;
        options.file = sample;
        options.at = 30.0;
        session_ = std::make_unique<WindowSession>(options);
        ASSERT_TRUE(session_->open());
        // A widget has no width until GTK has laid it out, and the tests measure lines and make
        // images of the widget's size.
        ASSERT_TRUE(testing::runUntil([&] { return gtk_widget_get_width(area().widget()) > 0; }));
        // The dialog is opened through its shortcut, so this path is covered by each test of the
        // fixture.
        ASSERT_TRUE(window().actions().press(GDK_KEY_comma, GDK_CONTROL_MASK));
        ASSERT_TRUE(window().preferences());
    }

    void TearDown() override {
        // The window goes first, while the variable still names the test's file; the settings are
        // reset last, once the variable is back at its earlier value.
        session_.reset();
        ::setenv("QUILLO_DEFAULTS", previous_.c_str(), 1);
        platform::UserDefaults::standard().reset();
    }

    LyricsWindow& window() { return session_->window(); }
    LyricsArea& area() { return window().lyricsArea(); }
    PreferencesDialog& preferences() { return *window().preferences(); }
    // Reads the file afresh on each call, so a check sees what was really written and not a value
    // held in memory.
    json file() const { return json::parse(std::ifstream(settings_)); }

    // What `quillo lrc --json` measures the widest line of the sample at, with the settings file.
    double widestLineOfLrc() const {
        // A process of its own shares no memory with the window, so the number it prints can
        // follow a chosen font through the settings file alone.
        const QuilloProgram lrc = QuilloProgram::run({"lrc", "--json", sample}, {"QUILLO_DEFAULTS=" + settings_.string()});
        EXPECT_EQ(lrc.exitCode, 0) << lrc.err;
        return json::parse(lrc.out).at("queries").at("widestLine").get<double>();
    }

    // Width of the line sung at 30 s, the time the session was opened at; 0 when no line of that
    // frame has the current role.
    float currentLineWidth() const {
        for (const auto& line : session_->window().lyricsArea().frameAt(30.0).lines) {
            if (line.role == LyricsLayout::Role::current) return line.width;
        }
        return 0.0f;
    }

    // The lyrics view as it draws itself now, into the build's tests folder.
    void screenshot(const std::string& name) {
        // Without the variable the path falls back to tests under the working directory. The
        // folder has to be there already, as cairo creates no folders.
        const char* build = std::getenv("QUILLO_BUILD_DIR");
        const auto path = std::filesystem::path(build ? build : ".") / "tests" / name;
        const int width = gtk_widget_get_width(area().widget());
        const int height = gtk_widget_get_height(area().widget());
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        // Paints into a memory surface of the widget's own size, so the picture does not depend on
        // what the display has got round to showing.
        area().paintInto(cr, width, height);
        // The context is released before the file is written; the surface has its own reference
        // and stays valid until it is destroyed below.
        cairo_destroy(cr);
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
        cairo_surface_destroy(surface);
    }

    std::filesystem::path settings_;
    std::string previous_;
    std::unique_ptr<WindowSession> session_;
};

TEST_F(PreferencesTest, AFontChosenIsWrittenKeepingEveryOtherKeyMeasuredAtOnceAndReadByLrc) {
    // Both widths are taken before the change, one from the other process and one from the window,
    // because each is compared with its own later value.
    const double before = widestLineOfLrc();
    const float shownBefore = currentLineWidth();
    screenshot("preferences-font-before.png");
    GtkWidget* button = preferences().control("lyricsFont");
    ASSERT_TRUE(GTK_IS_FONT_BUTTON(button));
    gtk_font_chooser_set_font(GTK_FONT_CHOOSER(button), "DejaVu Serif 32");
    // GTK emits font-set when a user picks a font, not when the font is set from code, so the test
    // emits it to stand in for the click.
    g_signal_emit_by_name(button, "font-set");

    EXPECT_EQ(file().at("lyricsFont"), "DejaVu Serif 32");
    EXPECT_EQ(file().at("lyricsIdeoFont"), "WenQuanYi Micro Hei 24");
    // The nested braces build an object, not an array: a list whose elements are pairs beginning
    // with a string becomes {"kept": [1, 2]} in nlohmann::json.
    EXPECT_EQ(file().at("someoneElsesKey"), json({{"kept", {1, 2}}}));
    EXPECT_STREQ(pango_font_description_get_family(area().fonts().regular()), "DejaVu Serif");
    // Going from size 24 to 32 scales text by about 1.33; asking for 1.2 leaves room for the two
    // families having different letter widths.
    EXPECT_GT(currentLineWidth(), shownBefore * 1.2f);
    // The window and the separate process must agree to within 0.01, which they can do only if
    // both measure with the newly chosen font.
    EXPECT_NEAR(area().lyrics()->lyrics().widestLine(), widestLineOfLrc(), 0.01);
    EXPECT_GT(widestLineOfLrc(), before * 1.2);
    screenshot("preferences-font-after.png");
}

TEST_F(PreferencesTest, ASiteAddressIsWrittenWhenItIsOneAndOtherwiseRefusedWithTheReason) {
    struct Case {
        const char* key;
        const char* typed;
        const char* stored;  // what the file then holds; none: the key is not in it
        bool refused;
    };
    // The cases share one dialog and one file, so their order counts. The refused ftp address
    // leaves the http address of the case before it in place, while VistaWebBase, which had no
    // value, must still be absent after its refusal.
    const Case cases[] = {
        {"MercuryURLBase", "http://127.0.0.1:8080",      "http://127.0.0.1:8080",      false},
        {"MercuryURLBase", "ftp://127.0.0.1/lyrics",     "http://127.0.0.1:8080",      true},
        {"VistaWebBase",   "not an address",             nullptr,                       true},
        {"LrclibURLBase",  "https://lrclib.example.org", "https://lrclib.example.org", false},
    };
    for (const Case& c : cases) {
        GtkWidget* entry = preferences().control(c.key);
        ASSERT_TRUE(GTK_IS_ENTRY(entry)) << c.key;
        gtk_editable_set_text(GTK_EDITABLE(entry), c.typed);
        // Emits the signal that Enter gives in an entry; setting the text alone is not the step
        // under test.
        g_signal_emit_by_name(entry, "activate");
        // One comparison covers both outcomes: a refusal has to name the key in the message, and
        // an accepted address must leave no message naming it.
        EXPECT_EQ(preferences().message().find(c.key) != std::string::npos, c.refused) << preferences().message();
        if (c.stored) {
            EXPECT_EQ(file().value(c.key, ""), c.stored) << c.typed;
        } else {
            EXPECT_FALSE(file().contains(c.key)) << c.typed;
        }
        EXPECT_EQ(file().at("someoneElsesKey"), json({{"kept", {1, 2}}}));
    }
}

// The widget as drawn on screen, into the build's tests folder; its picture.
std::shared_ptr<const platform::Image> shot(GtkWidget* widget, const std::string& name) {
    const char* build = std::getenv("QUILLO_BUILD_DIR");
    const auto path = std::filesystem::path(build ? build : ".") / "tests" / name;
    std::string error;
    // A save can fail while the widget has not been drawn yet, so it is tried again as the main
    // loop runs; error then holds the reason given by the last attempt.
    EXPECT_TRUE(testing::runUntil([&] { return Screenshot::save(widget, path.string(), error); })) << error;
    // The picture is read back from the PNG, so the checks on pixels cover what was saved.
    return testing::readPng(path);
}

TEST_F(PreferencesTest, TheStyleAndKeepingTheStripAboveChangeTheWindowAndTheSetting) {
    const auto light = shot(GTK_WIDGET(preferences().window()), "preferences-light.png");
    // The drop-down is driven by position: entry 2 gives the dark style, and entry 0, used further
    // down, leaves the style unset (null).
    gtk_drop_down_set_selected(GTK_DROP_DOWN(preferences().control("style")), 2);
    EXPECT_EQ(window().options().style, &LyricsStyle::dark);
    const auto dark = shot(GTK_WIDGET(preferences().window()), "preferences-dark.png");
    const auto windowDark = shot(window().content(), "window-dark.png");
    ASSERT_TRUE(light && dark && windowDark);
    // The dialog's and the header's own background follow the style, in a screenshot too.
    EXPECT_GT(light->rgba()[0], 200);
    // Bytes 0 to 3 of rgba are the red, green, blue and alpha of the top left pixel, which is
    // background here. Its red must be above 200 in light and below 80 in dark, and an alpha of
    // 255 means the header is opaque.
    EXPECT_LT(dark->rgba()[0], 80);
    EXPECT_LT(windowDark->rgba()[0], 80);
    EXPECT_EQ(windowDark->rgba()[3], 255);
    gtk_drop_down_set_selected(GTK_DROP_DOWN(preferences().control("style")), 0);
    EXPECT_EQ(window().options().style, nullptr);
    // Starts as TRUE so that the check below can pass only if the property was really read as
    // false.
    gboolean preferDark = TRUE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &preferDark, nullptr);
    EXPECT_FALSE(preferDark);

    // The settings file of SetUp has no such key, so the false found in it must come from this
    // switch.
    gtk_switch_set_active(GTK_SWITCH(preferences().control("keepCompactAbove")), FALSE);
    EXPECT_EQ(file().at("keepCompactAbove"), false);
}

// A row of the list of lyrics sources, its switch and its two buttons (earlier, later).
struct SourceRow {
    GtkWidget* row;
    GtkSwitch* toggle;
    GtkWidget* earlier;
    GtkWidget* later;
};

// Takes the rows in the order shown. The tests call this again after each change instead of
// keeping rows, since a move changes the order.
std::vector<SourceRow> sourceRows(GtkWidget* list) {
    std::vector<SourceRow> rows;
    for (GtkWidget* row = gtk_widget_get_first_child(list); row; row = gtk_widget_get_next_sibling(row)) {
        // Relies on how a row is built: its box holds the switch, one widget that is skipped here,
        // then the earlier and the later button. Adding or moving a child in the row means
        // changing these steps too.
        GtkWidget* toggle = gtk_widget_get_first_child(gtk_list_box_row_get_child(GTK_LIST_BOX_ROW(row)));
        GtkWidget* earlier = gtk_widget_get_next_sibling(gtk_widget_get_next_sibling(toggle));
        rows.push_back({row, GTK_SWITCH(toggle), earlier, gtk_widget_get_next_sibling(earlier)});
    }
    return rows;
}

// Finds a row by its widget name, which is the source's key. An unknown name fails the test and
// gives a row of null pointers.
SourceRow sourceRow(GtkWidget* list, const std::string& name) {
    for (const SourceRow& row : sourceRows(list)) {
        if (gtk_widget_get_name(row.row) == name) return row;
    }
    ADD_FAILURE() << "no row " << name;
    return {};
}

// Writes the list as one line, with a minus before a source that is switched off: "-player file
// tags" means player comes first but is not asked.
std::string shownOrder(GtkWidget* list) {
    std::string order;
    for (const SourceRow& row : sourceRows(list)) {
        order += std::string(order.empty() ? "" : " ") + (gtk_switch_get_active(row.toggle) ? "" : "-") +
                 gtk_widget_get_name(row.row);
    }
    return order;
}

TEST_F(PreferencesTest, TheLyricsSourcesSwitchedAndMovedAreWrittenInOrderAndAskedSoByFind) {
    GtkWidget* list = preferences().control("lyricsSources");
    ASSERT_TRUE(GTK_IS_LIST_BOX(list));
    EXPECT_EQ(shownOrder(list), "player file tags cache lrclib mercury");
    int told = 0;  // the window tells its follower, which asks them so from the next track
    window().setSourcesListener([&] { ++told; });
    // Each step starts from the list the one before left. The stored value leaves out sources that
    // are off, so moving player while it is off changes the shown order but not the file; switched
    // on again, it is stored in second place, where it was moved to.
    const struct {
        const char* source;
        std::function<void(const SourceRow& row)> act;
        const char* shown;
        const char* stored;
    } steps[] = {
        {"mercury", [](const SourceRow& r) { g_signal_emit_by_name(r.earlier, "clicked"); },
         "player file tags cache mercury lrclib", "player,file,tags,cache,mercury,lrclib"},
        {"player", [](const SourceRow& r) { gtk_switch_set_active(r.toggle, FALSE); },
         "-player file tags cache mercury lrclib", "file,tags,cache,mercury,lrclib"},
        {"file", [](const SourceRow& r) { g_signal_emit_by_name(r.later, "clicked"); },
         "-player tags file cache mercury lrclib", "tags,file,cache,mercury,lrclib"},
        {"player", [](const SourceRow& r) { g_signal_emit_by_name(r.later, "clicked"); },
         "tags -player file cache mercury lrclib", "tags,file,cache,mercury,lrclib"},
        {"player", [](const SourceRow& r) { gtk_switch_set_active(r.toggle, TRUE); },
         "tags player file cache mercury lrclib", "tags,player,file,cache,mercury,lrclib"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        step.act(sourceRow(list, step.source));
        EXPECT_EQ(shownOrder(list), step.shown);
        EXPECT_EQ(file().value("lyricsSources", ""), step.stored);
        EXPECT_EQ(file().at("someoneElsesKey"), json({{"kept", {1, 2}}}));
    }
    // One call for each of the five steps, including the move of the switched-off player that left
    // the stored value as it was.
    EXPECT_EQ(told, 5);
    // The ends cannot move further; the one source left asked cannot be switched off.
    EXPECT_FALSE(gtk_widget_get_sensitive(sourceRows(list).front().earlier));
    EXPECT_FALSE(gtk_widget_get_sensitive(sourceRows(list).back().later));
    // Switches off the five sources besides mercury, one after another, which leaves mercury as
    // the last one asked.
    for (const char* name : {"tags", "player", "file", "cache", "lrclib"}) {
        gtk_switch_set_active(sourceRow(list, name).toggle, FALSE);
    }
    EXPECT_EQ(file().value("lyricsSources", ""), "mercury");
    EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(sourceRow(list, "mercury").toggle)));
    // Gives the run below two sources to ask. The row of lrclib still stands after mercury, so the
    // order is mercury, then lrclib; both get a loopback address that is expected not to answer.
    gtk_switch_set_active(sourceRow(list, "lrclib").toggle, TRUE);

    // find asks the finders in the order chosen: here neither answers, and each says so in turn.
    const QuilloProgram find = QuilloProgram::run(
        {"--lang", "en", "--set", "MercuryURLBase=http://127.0.0.1:1", "--set", "LrclibURLBase=http://127.0.0.1:1", "find",
         "晚风", "林远舟"},
        {"QUILLO_DEFAULTS=" + settings_.string()});
    EXPECT_EQ(find.exitCode, 1);
    const size_t site = find.err.find("the lyrics site could not be reached");
    ASSERT_NE(site, std::string::npos) << find.err;
    EXPECT_GT(find.err.find("LRCLIB could not be reached"), site) << find.err;
}

TEST_F(PreferencesTest, TheShortcutsWindowListsTheKeys) {
    ASSERT_TRUE(window().actions().press(GDK_KEY_question, GDK_CONTROL_MASK));
    GListModel* toplevels = gtk_window_get_toplevels();
    GtkWidget* shown = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* each = GTK_WIDGET(g_list_model_get_item(toplevels, i));
        if (GTK_IS_SHORTCUTS_WINDOW(each) && gtk_widget_get_visible(each)) shown = each;
        // g_list_model_get_item hands out a reference that must be given back. The pointer kept in
        // shown stays usable because GTK itself holds a window that is open.
        g_object_unref(each);
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(shown)), window().window());
    std::vector<std::string> titles;
    // Walks the whole widget tree below the window. The type is spelled out as std::function
    // because the lambda calls itself by name, which it could not do with a deduced type.
    std::function<void(GtkWidget*)> collect = [&](GtkWidget* widget) {
        if (GTK_IS_SHORTCUTS_SHORTCUT(widget)) {
            char* title = nullptr;
            g_object_get(widget, "title", &title, nullptr);
            // g_object_get returns a copy of the title that has to be freed, or null when there is
            // none.
            titles.emplace_back(title ? title : "");
            g_free(title);
        }
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
            collect(child);
        }
    };
    collect(shown);
    // Checks that these titles are present; other shortcuts may be listed as well.
    for (const char* title : {"Earlier by 0.1 s", "Later by 0.1 s", "Look the lyrics up again", "Preferences",
                              "Keyboard shortcuts"}) {
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    }
}

}  // namespace
}  // namespace quillo::desktop
