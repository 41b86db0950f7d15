// The window following a real mpv on a session bus of the test's own, with the lyrics from the
// sample site.
#include "MercurySettingTable.h"
#include "MpvPlayer.h"
#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "SamplePlaylist.h"
#include "ScriptedPlayer.h"
#include "SharedSiteTest.h"
#include "WindowTesting.h"
#include "desktop/ChartPanel.h"
#include "view/LyricsWithWordTimes.h"
#include "desktop/Screenshot.h"
#include "desktop/WindowSession.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVLyrics.h"

#include <gdk/x11/gdkx.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace quillo::desktop {
namespace {

using player::testing::MpvPlayer;
using player::testing::PrivateSessionBus;
using player::testing::SampleAudio;

// Each test opens a WindowSession against a private session bus, puts a player on that bus and
// turns the main loop with testing::runUntil until the window shows what is expected. The players
// are real mpv processes, driven through playerctl, or scripted ones whose metadata and answers
// the test sets. What the window shows is read back from its header, its LyricsArea, its message,
// screenshots and the X title as xprop prints it. The fixture's bus and settings have to be in
// place before a session is opened, because the session takes both from the process's
// surroundings.
class FollowWindowTest : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        std::string error;
        // The bus comes first, since the players and the window both have to meet on it. An ASSERT
        // that fails here leaves only this SetUp, so a derived fixture has to look for the failure
        // itself before it goes on.
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        testing::openDisplay();
        ::setenv("XDG_CACHE_HOME", testing::scratchFolder().c_str(), 1);  // the window's cache
        auto& defaults = platform::UserDefaults::standard();
        defaults.set(std::string(mercury::settings::urlBase.key), site().lyricsBase());
        // Removed rather than set to something: a value stored earlier would otherwise still apply
        // to the lookups of these tests.
        defaults.remove(std::string(mercury::settings::vendorNames.key));
        defaults.set("VistaWebBase", site().chartBase());
        defaults.set("VistaImageBase", site().imageBase());
    }

    // Gives nullopt both when the audio file cannot be made and when mpv does not start, so
    // callers assert the result before they open a window.
    std::optional<MpvPlayer> playing(const std::string& title, const std::string& artist) {
        // Shorter than the song the sites know: LRCLIB's timed lyrics, which run past its end,
        // count as plain, and wait for the lyrics site's timed ones.
        const auto file = audio_.make("song.ogg", {title, artist, ""}, 120.0);
        if (!file) return std::nullopt;
        return MpvPlayer::start({file->string()});
    }

    // Options for a window that follows whatever player is on the bus. The chart panel is there
    // only when asked for, and handOver() needs it.
    static WindowSession::Options following(bool charts = false) {
        WindowSession::Options options;
        options.player = WindowSession::PlayerUse::follow;
        options.charts = charts;
        return options;
    }

    // As a fixture member the bus outlives the players and sessions that tests hold as locals, so
    // these can still leave it in good order when a test returns early.
    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio audio_;
};

TEST_F(FollowWindowTest, ShowsThePlayedTracksLyricsAtThePlayersPosition) {
    auto mpv = playing("晚风", "林远舟");
    ASSERT_TRUE(mpv);
    WindowSession session(following());
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    // The lookup answers while the loop runs, so lyrics() is null at first. If they do not come,
    // the area's state text tells why.
    ASSERT_TRUE(testing::runUntil([&] { return area.lyrics() != nullptr; })) << area.state().value_or("");
    EXPECT_EQ(session.window().headerTitle(), "晚风");
    EXPECT_NE(session.window().headerDetail().find("林远舟"), std::string::npos);

    // Forwards to 30 s first and then back to 12 s, so that a clock or a line that only moves
    // ahead would be caught.
    for (const double position : {30.0, 12.0}) {
        ASSERT_TRUE(player::testing::playerctl("mpv", {"position", std::to_string(position)}));
        // The song plays on between the seek and the reading, so the clock only has to be within a
        // second of the position asked for.
        ASSERT_TRUE(testing::runUntil([&] { return std::abs(area.clock().position() - position) < 1.0; }))
            << area.clock().position();
        // The expected line comes from the lyrics and the clock's own position, not from the
        // position sent. There is no index before the first line has begun, hence the check before
        // it is used.
        const auto index = area.lyrics()->lineBegunAt(area.clock().position());
        ASSERT_TRUE(index);
        EXPECT_EQ(area.currentLine(), area.lyrics()->lyrics().tupleAtIndex(*index)->line());
    }
    ASSERT_TRUE(player::testing::playerctl("mpv", {"pause"}));
    // The pause reaches the window over the bus, so the clock still runs until the loop has
    // handled the news.
    EXPECT_TRUE(testing::runUntil([&] { return !area.clock().running(); }));
}

TEST_F(FollowWindowTest, LyricsBesideThePlayedFileAreShownAndTheOffsetSavedIntoThem) {
    const auto file = audio_.make("beside.ogg", {"Beside", "Sample", ""}, 60.0);
    ASSERT_TRUE(file);
    // The lyrics share the audio file's folder and stem, which is what ties beside.lrc to
    // beside.ogg.
    auto lrc = file->parent_path() / "beside.lrc";
    std::string text = "[ti:Beside]\n[offset:0]\n";
    for (int n = 1; n <= 9; ++n) text += "[00:0" + std::to_string(n) + ".00]beside line " + std::to_string(n) + "\n";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before mpv and the window are started.
    std::ofstream(lrc) << text;
    auto mpv = MpvPlayer::start({file->string()});
    ASSERT_TRUE(mpv);
    WindowSession session(following());
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    ASSERT_TRUE(testing::runUntil([&] { return area.lyrics() != nullptr; })) << area.state().value_or("");
    EXPECT_NE(session.window().headerDetail().find("file beside.lrc"), std::string::npos)
        << session.window().headerDetail();
    // One press takes the offset from the file's 0 to 100, the number looked for in the saved file
    // below. Without it a save would leave nothing to tell apart.
    EXPECT_TRUE(session.window().press(GDK_KEY_plus));
    EXPECT_TRUE(session.window().press(GDK_KEY_s));
    // Read straight after the key, with no turn of the loop between: the save is finished by the
    // time press() returns.
    EXPECT_EQ(session.window().message(), "offset saved in " + lrc.string());
    std::ifstream saved(lrc);
    std::stringstream bytes;
    bytes << saved.rdbuf();
    EXPECT_NE(bytes.str().find("[offset:100]"), std::string::npos) << bytes.str();
}

TEST_F(FollowWindowTest, RLooksTheLyricsUpAgain) {
    const auto file = audio_.make("again.ogg", {"Again", "Sample", ""}, 60.0);
    ASSERT_TRUE(file);
    const auto lrc = file->parent_path() / "again.lrc";
    // Writes the whole file anew under the same name, with every line starting with the given
    // word. The first line then tells which version the window has read.
    const auto lines = [&](const std::string& word) {
        std::string text = "[ti:Again]\n";
        for (int n = 1; n <= 9; ++n) text += "[00:0" + std::to_string(n) + ".00]" + word + " " + std::to_string(n) + "\n";
        std::ofstream(lrc) << text;
    };
    lines("first");
    auto mpv = MpvPlayer::start({file->string()});
    ASSERT_TRUE(mpv);
    WindowSession session(following());
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    // Checks for lyrics first, because lyrics() may be null while a lookup is under way.
    const auto saying = [&](const std::string& line) {
        return area.lyrics() && area.lyrics()->lyrics().tupleAtIndex(0)->line() == line;
    };
    // The first version has to be on show before the file changes. Otherwise the first lookup
    // might read the edited file, and the key would prove nothing.
    ASSERT_TRUE(testing::runUntil([&] { return saying("first 1"); })) << area.state().value_or("");
    lines("edited");
    EXPECT_TRUE(session.window().press(GDK_KEY_r));
    EXPECT_TRUE(testing::runUntil([&] { return saying("edited 1"); }));
}

TEST_F(FollowWindowTest, WithoutAPlayerItWaitsForOneAndSaysSo) {
    WindowSession session(following());
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    // Looked at right after open(), without turning the loop: a window without a player has its
    // state text from the start.
    ASSERT_TRUE(area.state());
    // rfind with position 0 matches only at the beginning, so the text may go on after these
    // words.
    EXPECT_EQ(area.state()->rfind("No player: waiting for one", 0), 0u) << *area.state();
    auto mpv = playing("一首站上没有的歌", "无名");
    ASSERT_TRUE(mpv);
    // The message names the title and artist of an mpv started after the window, so it can only
    // come from a player found while waiting.
    ASSERT_TRUE(testing::runUntil([&] { return area.state() == "No lyrics found for \u201C一首站上没有的歌\u201D by 无名"; }))
        << area.state().value_or("");
}

TEST_F(FollowWindowTest, ABusThatGoesAwayIsSaidToHaveGone) {
    // The length is in microseconds, as MPRIS has it: 60000000 is a song of 60 s.
    auto player = player::testing::ScriptedPlayer::start(
        "scripted", player::testing::playerState("Playing", 0, player::testing::metadata("Lanterns", "Ann", 60000000)));
    ASSERT_TRUE(player);
    WindowSession session(following());
    ASSERT_TRUE(session.open());
    // The player must be followed before the bus stops, so that the message tested is about losing
    // a working bus and not about failing to find one.
    ASSERT_TRUE(testing::runUntil([&] { return session.window().headerTitle() == "Lanterns"; })) << session.window().headerTitle();
    bus_->stop();
    LyricsArea& area = session.window().lyricsArea();
    EXPECT_TRUE(testing::runUntil([&] { return area.state() == "No player: the session bus went away"; }))
        << area.state().value_or("");
}

TEST_F(FollowWindowTest, ThePlayersPlainTextIsShownWhole) {
    using player::testing::typed;
    nlohmann::json track = player::testing::metadata("Lanterns", "Ann", 60000000);
    // The properties are the second element of the metadata value, each wrapped with its D-Bus
    // type. The text has a CRLF inside and a newline at its end: the window shows the first as a
    // plain newline and drops the second.
    track[1]["xesam:asText"] = typed("s", "Just the words\r\nof a song\n");
    auto player = player::testing::ScriptedPlayer::start("scripted", player::testing::playerState("Playing", 0, track));
    ASSERT_TRUE(player);
    WindowSession session(following());
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    EXPECT_TRUE(testing::runUntil([&] { return area.state() == "Just the words\nof a song"; }))
        << area.state().value_or("");
}

// The state text's rows of ink in a screenshot of the window, top to bottom.
std::vector<testing::Ink> stateRows(WindowSession& session) {
    // No picture gives no rows, which the callers' checks on the number of rows then report.
    const auto image = testing::screenshotOf(session.window().content());
    if (!image) return {};
    // Ink is found by the light style's state colour, so the session has to be opened with
    // LyricsStyle::light or no row would match.
    return testing::inkOf(*image, session.window().lyricsArea().widget(), session.window().content(), LyricsStyle::light.state);
}

// Twenty untimed lines, line n holding n letters: more than the view holds. They are shown from
// the first, and the wheel scrolls them down to the last and back.
TEST_F(FollowWindowTest, UntimedLyricsLongerThanTheViewAreShownFromTheTopAndTheWheelScrollsThem) {
    using player::testing::typed;
    std::string text;
    for (int n = 1; n <= 20; ++n) text += std::string(static_cast<size_t>(n), 'H') + "\n";
    nlohmann::json track = player::testing::metadata("Lanterns", "Ann", 60000000);
    track[1]["xesam:asText"] = typed("s", text);
    auto player = player::testing::ScriptedPlayer::start("scripted", player::testing::playerState("Playing", 0, track));
    ASSERT_TRUE(player);
    WindowSession::Options options = following();
    options.window.style = &LyricsStyle::light;
    options.window.height = 500;
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    int frames = 0;
    // Counts drawn frames. The count is how the test knows that a screenshot shows the view after
    // a change and not before it.
    area.setDrawnObserver([](void* count, double) { ++*static_cast<int*>(count); }, &frames);
    ASSERT_TRUE(testing::runUntil([&] { return area.state() && area.state()->rfind("H\nHH\n", 0) == 0 && frames > 0; }))
        << area.state().value_or("");
    GtkEventController* wheel = nullptr;
    // The test looks up the area's own scroll controller and signals it directly, so it needs no
    // pointer over the window. The list is a new reference and is released after the search.
    GListModel* controllers = gtk_widget_observe_controllers(area.widget());
    for (guint n = 0; n < g_list_model_get_n_items(controllers) && !wheel; ++n) {
        auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, n));
        if (GTK_IS_EVENT_CONTROLLER_SCROLL(controller)) wheel = controller;
        // g_list_model_get_item hands out a reference. It can be dropped at once, even for the
        // controller kept in `wheel`, because the widget holds its own.
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    ASSERT_TRUE(wheel);
    // Sends one wheel event, positive steps going down, and waits for a frame newer than the event
    // before taking the rows. Rows read earlier could still be those of the old position.
    const auto scroll = [&](double steps) {
        const int before = frames;
        gboolean handled = FALSE;
        g_signal_emit_by_name(wheel, "scroll", 0.0, steps, &handled);
        EXPECT_TRUE(handled);
        EXPECT_TRUE(testing::runUntil([&] { return frames > before; }));
        return stateRows(session);
    };

    const auto top = stateRows(session);
    // The lower bound leaves enough rows to measure and compare, and the upper one makes sure that
    // there is something left to scroll to.
    ASSERT_GE(top.size(), 8u);
    ASSERT_LT(top.size(), 20u) << "more lines than the view holds";
    graphene_rect_t bounds;
    ASSERT_TRUE(gtk_widget_compute_bounds(area.widget(), session.window().content(), &bounds));
    EXPECT_GT(top.front().top, bounds.origin.y + 8) << "the first line whole, below the view's top";
    // Line n's ink is n letters wide: which line a row is, from its width.
    const double letter = top[1].width() - top[0].width();
    const auto lineOf = [&](const testing::Ink& row) {
        return static_cast<int>(std::lround((row.width() - top[0].width()) / letter)) + 1;
    };
    for (size_t n = 0; n < top.size(); ++n) {
        EXPECT_EQ(lineOf(top[n]), static_cast<int>(n) + 1);
    }
    const auto down = scroll(1.0);
    EXPECT_GT(lineOf(down.back()), lineOf(top.back()));
    EXPECT_GT(lineOf(down.front()), 1);
    EXPECT_LT(lineOf(down.front()), 6) << "a step moves a few lines";
    // Far more steps than the text needs, so the view has to stop at the last line and not run
    // past it.
    const auto end = scroll(20.0);
    EXPECT_EQ(lineOf(end.back()), 20);
    EXPECT_LT(end.back().bottom, bounds.origin.y + bounds.size.height - 8) << "the last line whole";
    // The steps down came to 21, and 40 up overshoots the top as well. The view must end where it
    // began, down to the first row's exact place.
    const auto back = scroll(-40.0);
    // An assertion, not an expectation: front() on an empty list of rows would be undefined.
    ASSERT_EQ(back.size(), top.size());
    EXPECT_EQ(back.front().top, top.front().top);
}

// The window as drawn on screen, into the build's tests folder, for a look.
void saveShot(GtkWidget* widget, const std::string& name) {
    const char* build = std::getenv("QUILLO_BUILD_DIR");
    const auto path = std::filesystem::path(build ? build : ".") / "tests" / name;
    std::string error;
    // Saving is tried again as the loop turns, since a window just opened may have nothing drawn
    // to save yet. If it keeps failing, `error` goes into the test's report.
    EXPECT_TRUE(testing::runUntil([&] { return Screenshot::save(widget, path.string(), error); })) << error;
}

// What the open database says of a track (the sample site's stand-in): no words, or words
// without timing, which no later source has timed.
TEST_F(FollowWindowTest, AnInstrumentalAndPlainLyricsAreShownAsSuch) {
    const struct {
        const char* title;
        const char* artist;
        long long seconds;
        std::string state;  // the lyrics area's
        const char* source;  // in the header
        const char* shot;
    } cases[] = {
        {"Interlude for Strings", "Ada Stone", 94, "Instrumental", "LRCLIB, instrumental", "follow-instrumental.png"},
        {"Paper Letters", "June Hale", 188,
         "I wrote you paper letters\nFolded in the rain\nEvery word a little better\nThan the last I wrote in vain",
         "LRCLIB, no timing", "follow-plain.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The table has seconds and the player wants microseconds, so 94 becomes 94000000. The
        // player and the session live for one case only, the session going first, which frees the
        // name "scripted" for the next.
        auto player = player::testing::ScriptedPlayer::start(
            "scripted", player::testing::playerState("Playing", 0, player::testing::metadata(c.title, c.artist, c.seconds * 1000000)));
        ASSERT_TRUE(player);
        WindowSession session(following());
        ASSERT_TRUE(session.open());
        LyricsArea& area = session.window().lyricsArea();
        EXPECT_TRUE(testing::runUntil([&] { return area.state() == c.state; })) << area.state().value_or("");
        EXPECT_NE(session.window().headerDetail().find(c.source), std::string::npos) << session.window().headerDetail();
        // Words without times are shown as state text. lyrics() stays null for them, so code that
        // needs timed lines must not count on it whenever words are on screen.
        EXPECT_EQ(area.lyrics(), nullptr);
        saveShot(GTK_WIDGET(session.window().window()), c.shot);
    }
}

// The X title of the window `xid` as another program reads it.
std::string xTitleOf(unsigned long xid) {
    const std::string command = "xprop -id " + std::to_string(xid) + " _NET_WM_NAME";
    std::string said;
    // If the command cannot be started the result is empty, which matches no title, so a caller
    // that waits simply tries again. Output longer than the buffer is gathered piece by piece.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
        ::pclose(pipe);
    }
    return said;
}

// Gives 0 for a window that has no surface yet or whose surface is not an X11 one, and xTitle()
// turns that into an empty title.
unsigned long xidOf(GtkWindow* window) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    return surface && GDK_IS_X11_SURFACE(surface) ? gdk_x11_surface_get_xid(surface) : 0;
}

std::string xTitle(GtkWindow* window) {
    const unsigned long xid = xidOf(window);
    return xid ? xTitleOf(xid) : "";
}

TEST_F(FollowWindowTest, ThePlayersControlCharactersReachNeitherTheHeaderNorTheWindowTitle) {
    using player::testing::typed;
    // ESC, OSC 52 and BEL, CR and LF, CSI in C1, a bidi override.
    nlohmann::json track = player::testing::metadata("Song\x1B]52;c;eA==\x07\r\n\u009B\u202EX", "Ann\x1B[2J", 60000000);
    auto player = player::testing::ScriptedPlayer::start("scripted", player::testing::playerState("Playing", 0, track));
    ASSERT_TRUE(player);
    WindowSession session(following());
    ASSERT_TRUE(session.open());
    // ESC becomes one space, while the five characters from BEL to the bidi override leave four,
    // so the replacement is not one for one. The printable rest of each sequence stays, harmless
    // without its introducer.
    const std::string shown = "Song ]52;c;eA==    X";
    ASSERT_TRUE(testing::runUntil([&] { return session.window().headerTitle() == shown; })) << session.window().headerTitle();
    EXPECT_EQ(session.window().headerDetail().rfind("Ann [2J  \u00b7  ", 0), 0u) << session.window().headerDetail();
    // The whole of xprop's output is compared, quotes and final newline included, so a stray
    // character anywhere in the title fails the test.
    const std::string xShown = "_NET_WM_NAME(UTF8_STRING) = \"" + shown + " - Quillo\"\n";
    EXPECT_TRUE(testing::runUntil([&] { return xTitle(session.window().window()) == xShown; }, std::chrono::seconds(10)))
        << xTitle(session.window().window());
}

// Timed lyrics a line every quarter of a second, so that the window draws all the time.
std::string busyLyrics() {
    std::string text = "[ti:Busy]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n";
    char line[64];
    for (int n = 0; n < 2400; ++n) {
        // Quarter seconds are split into minutes, seconds and hundredths: n = 245 gives 245 / 240
        // = 1, 61 % 60 = 1 and 1 * 25 = 25, so [01:01.25]. The 2400 lines fill 600 s, the length
        // given to the tracks that carry them.
        std::snprintf(line, sizeof line, "[%02d:%02d.%02d]line %d of the song\n", n / 240, n / 4 % 60, n % 4 * 25, n);
        text += line;
    }
    return text;
}

// When the window's X title first said `wanted`, read with xprop as often as a pager or a bar
// reads titles, from a thread of its own while the window's loop runs.
class TitleWatch {
public:
    TitleWatch(unsigned long xid, std::string wanted)
        : xid_(xid),
          wanted_("_NET_WM_NAME(UTF8_STRING) = \"" + std::move(wanted) + "\"\n"), thread_([this] { watch(); }) {}
    // Joins even when a test leaves early on a failed assertion, as a joinable std::thread must
    // not be destroyed. The wait is at most about one xprop run and one sleep.
    ~TitleWatch() {
        stop_ = true;
        thread_.join();
    }
    bool seen() const { return seen_; }
    // Meaningful only once seen() has returned true: until then the watching thread may be about
    // to write it.
    std::chrono::steady_clock::time_point seenAt() const { return seenAt_; }

private:
    void watch() {
        while (!stop_ && !seen_) {
            if (xTitleOf(xid_) == wanted_) {
                // Taken after xprop has returned, so the measured delay includes the reader's own
                // time and up to one sleep before it.
                seenAt_ = std::chrono::steady_clock::now();
                seen_ = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a reader's pace, not a wait for a condition
        }
    }

    const unsigned long xid_;
    const std::string wanted_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> seen_ = false;
    std::chrono::steady_clock::time_point seenAt_{};  // written before seen_, read after it
    // Last of the members, since members are initialised in this order: the thread starts reading
    // the others as soon as it exists.
    std::thread thread_;
};

TEST_F(FollowWindowTest, TheTitleKeepsUpWithTheTrackWhileOtherPlayersFloodTheBus) {
    using player::testing::ScriptedPlayer;
    using player::testing::typed;
    // Each track has its own title and its own track path, so the window sees a change of track
    // and not new details of the same one.
    const auto track = [](int n) {
        nlohmann::json track = player::testing::metadata("Track " + std::to_string(n), "Ann", 600000000, "/track/" + std::to_string(n));
        track[1]["xesam:asText"] = typed("s", busyLyrics());
        return track;
    };
    auto followed = ScriptedPlayer::start("followed", player::testing::playerState("Playing", 0, track(0)));
    ASSERT_TRUE(followed);
    std::vector<ScriptedPlayer> flooders;
    for (const char* name : {"flood1", "flood2", "flood3"}) {
        // The flooders are paused while the followed player is playing, and their title differs
        // from its titles, so a window that went over to one of them would not reach the awaited
        // title.
        auto flooder = ScriptedPlayer::start(name, player::testing::playerState("Paused", 0, player::testing::metadata("Flood", "Bo", 1000000)));
        ASSERT_TRUE(flooder);
        flooders.push_back(std::move(*flooder));
    }
    // As large as the screen: each frame of the lyrics then takes a while to draw.
    WindowSession::Options options = following();
    options.window.width = 1600;
    options.window.height = 1200;
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    GtkWindow* window = session.window().window();
    ASSERT_TRUE(testing::runUntil([&] { return session.window().lyricsArea().lyrics() != nullptr; }));
    // Waits for the last of the eight tracks alone. Titles in between may be skipped without
    // failing the test.
    TitleWatch watch(xidOf(window), "Track 8 - Quillo");
    // Tens of thousands of signals a second, for long enough to pile up behind a window that
    // cannot take them as they come, while the followed player changes tracks twice a second.
    for (auto& flooder : flooders) ASSERT_TRUE(flooder.send({{"flood", 5}}));
    std::chrono::steady_clock::time_point changed;
    for (int n = 1; n <= 8; ++n) {
        // A condition that is never true makes this a plain half second of the window's loop. A
        // sleep would stop the window from working through the signals at all.
        testing::runUntil([] { return false; }, std::chrono::milliseconds(500));
        ASSERT_TRUE(followed->set({{"Metadata", track(n)}}));
        // Overwritten at each change, so after the loop it holds the moment track 8 was set, which
        // the delay is counted from.
        changed = std::chrono::steady_clock::now();
    }
    ASSERT_TRUE(testing::runUntil([&] { return watch.seen(); }));
    // Judged in the optimised build alone: the sanitizer builds are unoptimised and several times
    // slower, and there what they check counts.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const double late = std::chrono::duration<double>(watch.seenAt() - changed).count();
    EXPECT_LT(late, 1.0) << "the title came " << late << " s after the track";
#endif
}

// Reads the bytes as they are, so that two readings can be compared exactly. A file that cannot be
// opened gives an empty string.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One mpv started as users start it on the sample playlist, driven by playerctl under both its
// names.
class PlaylistWindowTest : public FollowWindowTest {
protected:
    void SetUp() override {
        FollowWindowTest::SetUp();
        // A failed assertion in the base SetUp returns only from there. Without this check the
        // players would be started with no bus of the test's own.
        if (HasFatalFailure()) return;
        playlist_ = player::testing::SamplePlaylist::make(audio_);
        ASSERT_TRUE(playlist_) << "ffmpeg could not make the sample audio";
        auto started = MpvPlayer::startPlaylist(playlist_->files());
        ASSERT_TRUE(started);
        mpv_ = std::make_unique<MpvPlayer>(std::move(*started));
        session_ = std::make_unique<WindowSession>(following());
        ASSERT_TRUE(session_->open());
    }
    LyricsArea& area() { return session_->window().lyricsArea(); }
    // Until another program reads "TITLE - Quillo" as the window's title.
    bool showsInTheXTitle(const std::string& title) {
        const std::string quoted = "\"" + title + " - Quillo\"";
        return testing::runUntil([&] { return xTitle(session_->window().window()).find(quoted) != std::string::npos; },
                                 std::chrono::seconds(10));
    }
    // The line the window shows is the one begun at its clock: "WORD n" from n seconds on.
    bool showsTheLineOfItsClock(const std::string& word) {
        // The clock runs on while the line is read and may pass a whole second, so the line may
        // fit the position on either side of the reading. At 12.4 s the line is "WORD 12", and
        // before 1 s there is none.
        const double before = area().clock().position();
        const auto line = area().currentLine();
        const double after = area().clock().position();
        const auto lineAt = [&](double position) -> std::optional<std::string> {
            if (position < 1.0) return std::nullopt;
            return word + " " + std::to_string(static_cast<int>(position));
        };
        return line == lineAt(before) || line == lineAt(after);
    }

    std::optional<player::testing::SamplePlaylist> playlist_;
    std::unique_ptr<MpvPlayer> mpv_;
    // Destroyed first, as the last member: the window goes before its player, and the player
    // before the playlist it was started on.
    std::unique_ptr<WindowSession> session_;
};

TEST_F(PlaylistWindowTest, EveryStepOfThePlayerIsFollowedAndASaveAfterNextNeverGoesToTheTrackBefore) {
    struct Step {
        bool instanceName;  // driven as mpv.instancePID, else as mpv
        std::vector<std::string> command;
        std::string title;
        std::string word;  // of the lyrics shown; empty: none
        bool playing;
        enum { anywhere, held, fromTheStart, atTwelve } position;
        bool saveOnTheWay = false;  // s pressed at each turn of the loop until the new track is shown
    };
    // The order matters, as each step starts from where the one before left the player. Both steps
    // that save on the way leave from First Song, which the wait for the header's change relies
    // on.
    const Step steps[] = {
        {true, {}, "First Song", "one", true, Step::anywhere},
        {true, {"pause"}, "First Song", "one", false, Step::anywhere},
        {true, {"play"}, "First Song", "one", true, Step::held},
        {true, {"next"}, "Second Song", "two", true, Step::fromTheStart, true},
        {false, {"pause"}, "Second Song", "two", false, Step::anywhere},
        {false, {"play"}, "Second Song", "two", true, Step::held},
        {true, {"previous"}, "First Song", "one", true, Step::fromTheStart},
        {false, {"position", "12"}, "First Song", "one", true, Step::atTwelve},
        {true, {"next"}, "Second Song", "two", true, Step::fromTheStart, true},
        {false, {"next"}, "Third Song", "", true, Step::anywhere},
    };
    const std::string noLyrics = "No lyrics found for \u201CThird Song\u201D by Cy";
    // The first track's lyrics file as it was before any key. It is compared after every step, so
    // a save gone astray is reported with the step that caused it.
    const std::string written = contents(playlist_->lrc);
    double stood = 0;
    for (const Step& step : steps) {
        const std::string name = step.instanceName ? mpv_->instanceName() : "mpv";
        SCOPED_TRACE(name + " " + (step.command.empty() ? "started" : step.command[0]));
        if (step.saveOnTheWay) {
            ASSERT_TRUE(session_->window().press(GDK_KEY_plus));  // a save would write [offset:100]
        }
        if (!step.command.empty()) {
            ASSERT_TRUE(player::testing::playerctl(name, step.command));
        }
        std::vector<std::string> saves;
        if (step.saveOnTheWay) {
            // From the moment the window shows the change, each turn of its loop presses s.
            ASSERT_TRUE(testing::runUntil([&] { return session_->window().headerTitle() != "First Song"; }));
            // Presses go on through the gap where the header has the new track but its lyrics are
            // not there yet. That is where a save could reach the file of the track before. The
            // messages are gathered and judged afterwards.
            ASSERT_TRUE(testing::runUntil([&] {
                session_->window().press(GDK_KEY_s);
                saves.push_back(session_->window().message());
                return area().lyrics() != nullptr && session_->window().headerDetail().find("tags") != std::string::npos;
            })) << session_->window().headerDetail();
        }
        const auto positionHolds = [&](double position) {
            switch (step.position) {
            case Step::anywhere: return true;
            case Step::held: return position >= stood - 0.25;  // the lyrics go on from the pause
            case Step::fromTheStart: return position < 3.0;
            case Step::atTwelve: return std::abs(position - 12.0) < 0.6;
            }
            return false;
        };
        // Title, clock, lyrics and position can arrive separately, so they are asked for together:
        // one of them alone may be right while another still belongs to the last step.
        ASSERT_TRUE(testing::runUntil(
            [&] {
                return session_->window().headerTitle() == step.title && area().clock().running() == step.playing &&
                       (step.word.empty() ? area().state() == noLyrics : area().lyrics() != nullptr) &&
                       positionHolds(area().clock().position());
            },
            std::chrono::seconds(10)))
            << session_->window().headerTitle() << " at " << area().clock().position() << ": "
            << area().state().value_or("");
        EXPECT_TRUE(showsInTheXTitle(step.title)) << xTitle(session_->window().window());
        if (!step.word.empty()) {
            EXPECT_TRUE(showsTheLineOfItsClock(step.word)) << area().currentLine().value_or("none");
        }
        // Where the next step's `held` is measured from: after a pause at 4 s, play must show at
        // least 3.75 s and not begin again at 0.
        stood = area().clock().position();
        // Each press must have found no lyrics, been turned down because the track changed, or
        // gone to the cache. A message naming a lyrics file is not among the answers allowed.
        for (const std::string& said : saves) {
            EXPECT_TRUE(said == "no lyrics to save" || said == "not saved: the track changed" ||
                        said == "offset saved in the cache")
                << said;
        }
        EXPECT_EQ(contents(playlist_->lrc), written) << "the first track's file left as it was";
    }
    ASSERT_TRUE(player::testing::playerctl(mpv_->instanceName(), {"stop"}));
    EXPECT_TRUE(testing::runUntil([&] { return area().state() == "Stopped"; }, std::chrono::seconds(10)))
        << area().state().value_or("");
    EXPECT_TRUE(showsInTheXTitle("No track")) << xTitle(session_->window().window());
}

// Paused half a second before a line, with another mpv paused on the bus: the window keeps its
// track and its line for as long as the pause lasts.
TEST_F(PlaylistWindowTest, PausedJustBeforeALineTheWindowHoldsItsLine) {
    ASSERT_TRUE(testing::runUntil([&] { return session_->window().headerTitle() == "First Song" && area().lyrics(); }));
    auto other = MpvPlayer::start({playlist_->flac.string()}, {"--pause"});
    // The second mpv must be on the bus before the first is paused, so that the window has another
    // paused player to choose from during the whole test.
    ASSERT_TRUE(other && other->waitOnTheBus());
    ASSERT_TRUE(player::testing::playerctl(mpv_->instanceName(), {"pause"}));
    // 5.7 lies between the lines begun at 5 and at 6, so a clock that crept on during the pause
    // would soon show the next line.
    ASSERT_TRUE(player::testing::playerctl("mpv", {"position", "5.7"}));
    ASSERT_TRUE(testing::runUntil([&] {
        const double position = area().clock().position();
        return !area().clock().running() && position > 5.3 && position < 6.0;
    }, std::chrono::seconds(10))) << area().clock().position();
    // A set of each title and line seen in three seconds. Even a brief change leaves a second
    // entry, which a single look at the end would miss.
    std::set<std::string> shown;
    testing::runUntil([&] {
        shown.insert(session_->window().headerTitle() + ": " + area().currentLine().value_or("none"));
        return false;
    }, std::chrono::seconds(3));
    EXPECT_EQ(shown, std::set<std::string>{"First Song: one 5"});
}

// What became of the song, once the player has had its say; "Handing ..." until then.
std::string handOver(WindowSession& session) {
    // The panel is used without a check, so the session must have been opened with charts.
    ChartPanel& panel = *session.chartPanel();
    // The panel has to be settled before its first row is activated, or there may be no song there
    // to hand over.
    EXPECT_TRUE(testing::runUntil([&] { return panel.settled(); }));
    panel.activate(0);
    std::string message;
    EXPECT_TRUE(testing::runUntil([&] {
        message = session.window().message();
        return message.rfind("Playing", 0) == 0 || message.rfind("Cannot", 0) == 0;
    }));
    return message;
}

TEST_F(FollowWindowTest, AChartSongIsPlayingOnlyOnceThePlayerPlaysItsAddress) {
    struct Case {
        const char* openUri;  // how the scripted player answers
        std::string said;     // how the message begins
        std::string reason;   // and what it says after the address
    };
    const std::string playing = "Playing 晚风 (" + site().chartBase();
    const Case cases[] = {
        {"play", playing, ""},
        {"refuse", "Cannot play 晚风 (", "scripted could not open it: cannot open"},
        {"accept", "Cannot play 晚风 (", "did not start it within 4 s"},
        {"fail", "Cannot play 晚风 (", "without playing it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openUri);
        auto player = player::testing::ScriptedPlayer::start(
            "scripted", player::testing::playerState("Playing", 0, player::testing::metadata("晚风", "林远舟", 60000000)));
        ASSERT_TRUE(player);
        // The answer is set before the window opens, so that it is in place when the chart song is
        // handed to the player.
        ASSERT_TRUE(player->send({{"openUri", c.openUri}}));
        WindowSession session(following(true));
        ASSERT_TRUE(session.open());
        // For "accept" the verdict comes only after the 4 s the message speaks of, so the wait
        // inside handOver() has to be longer than that.
        const std::string message = handOver(session);
        EXPECT_EQ(message.rfind(c.said, 0), 0u) << message;
        // An empty reason is found in any message, so for "play" the beginning with the site's
        // address is what decides.
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

// The site has no sound behind its addresses: mpv takes the address and cannot play it.
TEST_F(FollowWindowTest, AChartSongThatMpvCannotPlayIsNotSaidToPlay) {
    auto mpv = playing("晚风", "林远舟");
    ASSERT_TRUE(mpv);
    WindowSession session(following(true));
    ASSERT_TRUE(session.open());
    // The window must be following mpv before the song is handed over, so that mpv is the player
    // asked.
    ASSERT_TRUE(testing::runUntil([&] { return session.window().headerTitle() == "晚风"; })) << session.window().headerTitle();
    const std::string message = handOver(session);
    EXPECT_EQ(message.rfind("Cannot play 晚风 (" + site().chartBase(), 0), 0u) << message;
}

}  // namespace
}  // namespace quillo::desktop
