#pragma once

#include "desktop/WindowRequest.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace quillo::desktop {

// The desktop application: the first `quillo window` of a session takes the application id on
// the session bus and keeps the windows; a later start hands its request to that process and
// ends. Without a session bus every start is an application of its own. Main thread only.
class LyricsApplication {
public:
    // Opens the request in the running application, or runs the application with it until its
    // last window is closed; the exit code (1 without a display or a usable bus).
    static int serve(const WindowRequest& request);

    LyricsApplication();
    ~LyricsApplication();
    LyricsApplication(const LyricsApplication&) = delete;
    LyricsApplication& operator=(const LyricsApplication&) = delete;

    // Takes the id, or finds the process that has it. False, with the reason, when the bus
    // would do neither.
    bool start(std::string& error);
    // Whether another process has the id: requests go to it.
    bool remote() const;
    // Opens the request here, or sends it to the process that has the id (sent when this returns).
    void open(const WindowRequest& request);
    // Runs until the last window here is closed; 1 when none could be opened or the session bus
    // went away (which it says), else 0.
    int run();

    // The windows open here, the newest last.
    std::vector<WindowSession*> sessions() const;

private:
    // Activated from the bus (a launcher, or another start): the last window is raised.
    static void activated(GApplication* application, gpointer self);
    static void requested(GSimpleAction* action, GVariant* request, gpointer self);
    void watchBus();
    static void busClosed(gpointer self);
    void take(const WindowRequest& request);
    void openSession(const WindowSession::Options& options);
    void toggleCompact(WindowSession& session);
    // Ends the windows closed or replaced, remembering how each closed one was, once the loop is idle.
    static void reapSoon(gpointer self);
    static gboolean reap(gpointer self);
    void reapEnded();

    GtkApplication* application_;
    std::vector<std::unique_ptr<WindowSession>> sessions_;
    std::vector<const WindowSession*> replaced_;
    guint reapId_ = 0;
    bool failed_ = false;
    bool busGone_ = false;
};

}  // namespace quillo::desktop
