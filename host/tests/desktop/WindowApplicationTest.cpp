// `quillo window` as a desktop application: one process per session bus, a later start handing
// its request to it, and the window as it was brought back after a restart.
#include "PrivateSessionBus.h"
#include "QuilloProgram.h"
#include "WindowTesting.h"
#include "X11Windows.h"
#include "desktop/ApplicationId.h"
#include "desktop/LyricsApplication.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace quillo::desktop {
namespace {

using Windows = std::vector<testing::X11Windows::Window>;

// An LRC text of nine lines under the title.
std::string lyrics(const std::string& title) {
    std::string text = "[ti:" + title + "]\n";
    for (int n = 1; n <= 9; ++n) text += "[00:0" + std::to_string(n) + ".00]line " + std::to_string(n) + "\n";
    return text;
}

// Runs whole quillo processes against a session bus of the test's own, so that the application's
// id is not already held by another quillo on the desktop. The processes of one test share the bus
// and the state folder, which is how a later one finds the earlier one or its window size.
class WindowApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bus_ = player::testing::PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        first_ = testing::writeFile("first.lrc", lyrics("First")).string();
        second_ = testing::writeFile("second.lrc", lyrics("Second")).string();
        // Kept in the NAME=value form that a child's environment takes; the test that runs the
        // application in its own process cuts the name off again.
        state_ = "XDG_STATE_HOME=" + testing::scratchFolder().string();
    }

    // Runs `quillo ARGUMENTS` until its windows are closed: `whileOpen` is called once it shows
    // one, then every window it still shows is closed as a window manager closes it.
    QuilloProgram runWindow(const std::vector<std::string>& arguments,
                            const std::function<void(pid_t, const testing::X11Windows&)>& whileOpen) {
        QuilloProgram::Options options;
        options.environment = {state_};
        options.whileRunning = [&](pid_t pid) {
            const testing::X11Windows display;
            // Ends the process when no window appears, since otherwise nothing would close it and
            // the run would go on waiting.
            if (!display.waitUntil(pid, [](const Windows& shown) { return !shown.empty(); })) {
                ADD_FAILURE() << "no window shown";
                ::kill(pid, SIGTERM);
                return;
            }
            whileOpen(pid, display);
            // The windows are listed after whileOpen has returned, so ones it caused to open are
            // closed too. A failed ASSERT in whileOpen leaves just that function, and the closing
            // here still happens.
            for (const auto& window : display.of(pid)) display.close(window);
        };
        return QuilloProgram::run(arguments, options);
    }

    // Runs to its end with nobody closing windows, so it suits a start that hands its request to a
    // running process and exits.
    QuilloProgram runAgain(const std::vector<std::string>& arguments) {
        QuilloProgram::Options options;
        options.environment = {state_};
        return QuilloProgram::run(arguments, options);
    }

    std::unique_ptr<player::testing::PrivateSessionBus> bus_;
    std::string first_;
    std::string second_;
    std::string state_;
};

TEST_F(WindowApplicationTest, ALaterStartRaisesTheWindowOrHandsItItsFileAndNewWindowGivesAnother) {
    struct Case {
        std::vector<std::string> later;
        std::vector<std::string> titles;  // of the first process's windows, sorted
    };
    // Starting with a first window on First: no file raises it, a file replaces its lyrics, and
    // --new-window adds a second window, even for the file already shown.
    const Case cases[] = {
        {{"window"}, {"First - Quillo"}},
        {{"window", "--file", second_}, {"Second - Quillo"}},
        {{"window", "--new-window", "--file", second_}, {"First - Quillo", "Second - Quillo"}},
        {{"window", "--new-window", "--file", first_}, {"First - Quillo", "First - Quillo"}},
    };
    for (const Case& c : cases) {
        const QuilloProgram first = runWindow({"window", "--file", first_}, [&](pid_t pid, const auto& display) {
            ASSERT_TRUE(display.waitUntil(pid, [](const Windows& w) { return testing::X11Windows::titles(w) ==
                                                                             std::vector<std::string>{"First - Quillo"}; }));
            // Called while the first process is still running, as this is its whileOpen, so the
            // later start finds the id taken on the bus.
            const QuilloProgram later = runAgain(c.later);
            EXPECT_EQ(later.exitCode, 0) << later.err;
            // Nothing said (the leak checker's own summary aside).
            EXPECT_EQ(later.out, "");
            for (const char* said : {"quillo", "WARNING", "CRITICAL"}) EXPECT_EQ(later.err.find(said), std::string::npos) << later.err;
            // Looks at the windows of the first process: the change has to arrive there, and it
            // may come a little after the later start has ended.
            EXPECT_TRUE(display.waitUntil(pid, [&](const Windows& w) { return testing::X11Windows::titles(w) == c.titles; }))
                << c.later.back() << ": " << testing::X11Windows::titles(display.of(pid)).size() << " windows";
            for (const auto& window : display.of(pid)) EXPECT_EQ(window.instance, applicationId);
        });
        EXPECT_EQ(first.exitCode, 0) << first.err;
    }
}

// As quillo follow ends: the application's id lives on the bus, which goes with the session.
TEST_F(WindowApplicationTest, ABusThatGoesAwayEndsItSayingSo) {
    const QuilloProgram run = runWindow({"window", "--file", first_}, [&](pid_t pid, const auto& display) {
        ASSERT_TRUE(display.waitUntil(pid, [](const Windows& w) { return !w.empty(); }));
        // Takes the bus away under the running window. The windows must then vanish without being
        // closed from outside, which leaves runWindow nothing to close.
        bus_->stop();
        EXPECT_TRUE(display.waitUntil(pid, [](const Windows& w) { return w.empty(); }));
    });
    // Losing the bus counts as a failure, with status 1 and a line saying why, unlike the 0 of a
    // window closed by its user.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("quillo window: the session bus went away\n"), std::string::npos) << run.err;
}

TEST_F(WindowApplicationTest, TheSizeAndTheCompactStripComeBackAfterARestart) {
    // Makes a condition for waitUntil. The inner lambda copies width and height because it is used
    // after this call has returned.
    const auto sized = [](int width, int height) {
        return [=](const Windows& w) { return w.size() == 1 && w[0].width == width && w[0].height == height; };
    };
    QuilloProgram run = runWindow({"window", "--file", first_}, [&](pid_t pid, const auto& display) {
        // The size of a window when neither the command line nor an earlier run gives one.
        ASSERT_TRUE(display.waitUntil(pid, sized(900, 560)));
        display.resize(display.of(pid)[0], 700, 450);
        // Waits for laidOutWidth and laidOutHeight, so that the window has taken up the new size
        // before it is closed and its size is kept.
        EXPECT_TRUE(display.waitUntil(pid, [](const Windows& w) {
            return w.size() == 1 && w[0].laidOutWidth == 700 && w[0].laidOutHeight == 450;
        }));
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // This start names no size, so 700 by 450 can come only from the state the run before left
    // behind.
    run = runWindow({"window", "--file", first_}, [&](pid_t pid, const auto& display) {
        EXPECT_TRUE(display.waitUntil(pid, sized(700, 450)));
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;

    int stripHeight = 0;
    run = runWindow({"window", "--file", first_, "--compact", "--size", "640x200"}, [&](pid_t pid, const auto& display) {
        // The strip takes the width asked for but not the height, which it sets itself; the height
        // is noted here, to be compared after the restart.
        ASSERT_TRUE(display.waitUntil(pid, [](const Windows& w) { return w.size() == 1 && w[0].width == 640; }));
        stripHeight = display.of(pid)[0].height;
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(stripHeight, 200);
    // Neither --compact nor a size is given, so the strip's width and height must both come from
    // the kept state.
    run = runWindow({"window", "--file", first_}, [&](pid_t pid, const auto& display) {
        EXPECT_TRUE(display.waitUntil(pid, sized(640, stripHeight)));
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(WindowApplicationTest, TheCompactKeySwapsTheWindowForTheStripAndBackEachAtItsSize) {
    ::setenv("XDG_STATE_HOME", state_.substr(state_.find('=') + 1).c_str(), 1);
    testing::openDisplay();
    // The application runs in the test's own process here, so its sessions and windows can be
    // looked into directly. The state folder is set in the environment before it starts.
    LyricsApplication application;
    std::string error;
    ASSERT_TRUE(application.start(error)) << error;
    // On the private bus no other process holds the id, so this one has to be the one that owns
    // the windows and not a start that passes its request on.
    ASSERT_FALSE(application.remote());
    WindowRequest request;
    request.options.file = first_;
    request.options.window.width = 700;
    request.options.window.height = 450;
    application.open(request);
    ASSERT_EQ(application.sessions().size(), 1u);
    // The one window there is, once it is on show in the mode, `width` wide and `height` high
    // (0: lower than the full window can be).
    const auto shown = [&](LyricsLayout::Mode mode, int width, int height) {
        // Fetches the sessions anew on each try, because the key swaps one window for another and
        // a kept pointer could be stale. Sizes are compared only once the window is mapped.
        return testing::runUntil([&] {
            const auto sessions = application.sessions();
            if (sessions.size() != 1 || !gtk_widget_get_mapped(GTK_WIDGET(sessions[0]->window().window()))) return false;
            const auto [shownWidth, shownHeight] = sessions[0]->window().size();
            return sessions[0]->window().options().mode == mode && shownWidth == width &&
                   (height ? shownHeight == height : shownHeight < 200);
        }, std::chrono::seconds(10));
    };
    ASSERT_TRUE(shown(LyricsLayout::Mode::full, 700, 450));
    EXPECT_TRUE(application.sessions()[0]->window().press(GDK_KEY_c));
    // The strip opens 760 wide although the full window was 700: each mode has a size of its own
    // and does not take over the other's.
    EXPECT_TRUE(shown(LyricsLayout::Mode::compact, 760, 0));
    EXPECT_EQ(application.sessions()[0]->window().headerTitle(), "");
    EXPECT_TRUE(application.sessions()[0]->window().press(GDK_KEY_c));
    // Going back gives the full window its 700 by 450 again, not the strip's width, and its title
    // returns with it.
    EXPECT_TRUE(shown(LyricsLayout::Mode::full, 700, 450));
    EXPECT_EQ(application.sessions()[0]->window().headerTitle(), "First");
}

}  // namespace
}  // namespace quillo::desktop
