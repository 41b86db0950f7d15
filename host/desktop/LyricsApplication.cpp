/*
 * Runs the lyrics windows of one process, or passes a request on to the process that already has
 * the application id. A request reaches take either directly from open or through the "window"
 * action from another process, and take raises, replaces or adds a window. Sessions are owned by
 * sessions_, newest last; replaced_ only points into it. Windows are not destroyed where they are
 * closed or replaced: that is left to one idle callback, reap. The order is start, open, run,
 * since remote has its answer only after registration.
 */
#include "desktop/LyricsApplication.h"

#include "desktop/ApplicationId.h"
#include "desktop/WindowLoop.h"
#include "desktop/WindowState.h"
#include "services/Translation.h"

#include <algorithm>
#include <iostream>

namespace quillo::desktop {
namespace {

const char* const requestAction = "window";

}  // namespace

int LyricsApplication::serve(const WindowRequest& request) {
    // The window's class on X11 (StartupWMClass) is the program's name.
    g_set_prgname(applicationId);
    g_set_application_name("Quillo");
    if (!WindowSession::openDisplay()) return 1;
    LyricsApplication application;
    std::string error;
    if (!application.start(error)) {
        std::cerr << "quillo window: " << error << '\n';
        return 1;
    }
    application.open(request);
    return application.remote() ? 0 : application.run();
}

LyricsApplication::LyricsApplication() : application_(gtk_application_new(applicationId, G_APPLICATION_DEFAULT_FLAGS)) {
    GSimpleAction* action = g_simple_action_new(requestAction, G_VARIANT_TYPE_VARDICT);
    // The handlers get a bare this, so the destructor must finish with the application before the
    // object goes.
    g_signal_connect(action, "activate", G_CALLBACK(requested), this);
    g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(action));
    g_object_unref(action);
    g_signal_connect(application_, "activate", G_CALLBACK(activated), this);
}

LyricsApplication::~LyricsApplication() {
    // The bus connection can outlive this object, and its closed handler writes to busGone_.
    if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application_))) {
        g_signal_handlers_disconnect_by_data(bus, this);
    }
    sessions_.clear();
    if (reapId_) g_source_remove(reapId_);  // after the windows, whose ends ask for it
    // GApplication's run is its only way to leave the bus: with no window left it activates,
    // which raises nothing here (or the running process's last window), and ends at once.
    if (g_application_get_is_registered(G_APPLICATION(application_))) {
        g_application_run(G_APPLICATION(application_), 0, nullptr);
    }
    g_object_unref(application_);
}

void LyricsApplication::activated(GApplication*, gpointer self) {
    auto& sessions = static_cast<LyricsApplication*>(self)->sessions_;
    if (!sessions.empty()) sessions.back()->window().present();
}

bool LyricsApplication::start(std::string& error) {
    GError* failure = nullptr;
    if (g_application_register(G_APPLICATION(application_), nullptr, &failure)) {
        watchBus();
        return true;
    }
    error = std::string("cannot take the application id ") + applicationId + " on the session bus: " + failure->message;
    g_error_free(failure);
    return false;
}

void LyricsApplication::watchBus() {
    GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application_));
    // Without a session bus there is no connection to watch, and the application runs by itself.
    if (!bus) return;
    // GLib would end the process by SIGTERM, without a word and with the windows not remembered.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_signal_connect_swapped(bus, "closed", G_CALLBACK(busClosed), this);
}

// Only a flag is set here; the condition in run sees it and ends the loop there.
void LyricsApplication::busClosed(gpointer self) { static_cast<LyricsApplication*>(self)->busGone_ = true; }

bool LyricsApplication::remote() const { return g_application_get_is_remote(G_APPLICATION(application_)); }

void LyricsApplication::open(const WindowRequest& request) {
    if (!remote()) return take(request);
    g_action_group_activate_action(G_ACTION_GROUP(application_), requestAction, request.toVariant());
    if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application_))) {
        // The activation is only queued on the connection, and this process is about to end:
        // without the flush the request could be lost.
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
}

void LyricsApplication::requested(GSimpleAction*, GVariant* request, gpointer self) {
    static_cast<LyricsApplication*>(self)->take(WindowRequest::fromVariant(request));
}

// With a window open and newWindow false, raise decides: true presents the newest window and drops
// the options, false opens a new one in its place. The old one stays until the loop is idle.
void LyricsApplication::take(const WindowRequest& request) {
    if (!request.newWindow && !sessions_.empty()) {
        WindowSession& last = *sessions_.back();
        if (request.raise) return last.window().present();
        replaced_.push_back(&last);
        reapSoon(this);
    }
    openSession(request.options);
}

void LyricsApplication::openSession(const WindowSession::Options& options) {
    auto session = std::make_unique<WindowSession>(options);
    if (!session->open()) {
        // Matters to run only when no window is open at all; a later failure beside open windows
        // leaves the exit code alone.
        failed_ = true;
        return;
    }
    gtk_window_set_application(session->window().window(), application_);
    g_signal_connect_swapped(session->window().window(), "notify::visible", G_CALLBACK(reapSoon), this);
    // The unique_ptr is moved into sessions_ below, but the session stays at the same address, so
    // the handler may keep this pointer.
    WindowSession* opened = session.get();
    WindowActions& actions = session->window().actions();
    actions.handle("compact", [this, opened](GVariant*) { toggleCompact(*opened); });
    actions.handle("new-window", [this](GVariant*) {
        WindowSession::Options others;
        others.window = WindowState::load().windowOptions();
        openSession(others);
    });
    sessions_.push_back(std::move(session));
}

void LyricsApplication::toggleCompact(WindowSession& session) {
    // A second toggle before the idle callback has run would otherwise open a second replacement.
    if (std::find(replaced_.begin(), replaced_.end(), &session) != replaced_.end()) return;
    // Saved before it is loaded, so that the new window starts from how this one is now; reapEnded
    // does not save replaced windows.
    WindowState::remember(session.window());
    WindowState state = WindowState::load();
    state.compact = session.window().options().mode != LyricsLayout::Mode::compact;
    WindowSession::Options options = session.options();
    options.window = state.windowOptions();
    // The new window takes over at the position this one's clock shows.
    options.at = session.window().lyricsArea().clock().position();
    replaced_.push_back(&session);
    openSession(options);
    reapSoon(this);
}

// Any number of calls before the loop is idle share one callback, as reapId_ stays set until it
// runs.
void LyricsApplication::reapSoon(gpointer self) {
    auto* application = static_cast<LyricsApplication*>(self);
    // Not inside the window's own handlers, which the session's end would pull out from under them.
    if (!application->reapId_) application->reapId_ = g_idle_add(reap, self);
}

gboolean LyricsApplication::reap(gpointer self) {
    auto* application = static_cast<LyricsApplication*>(self);
    // The source ends with this call, so its id is forgotten first: the destructor must not remove
    // it again, and a new request can be scheduled.
    application->reapId_ = 0;
    application->reapEnded();
    return G_SOURCE_REMOVE;
}

void LyricsApplication::reapEnded() {
    const auto ended = [this](const std::unique_ptr<WindowSession>& session) {
        const bool replaced = std::find(replaced_.begin(), replaced_.end(), session.get()) != replaced_.end();
        if (!replaced && !session->window().closed()) return false;
        if (!replaced) WindowState::remember(session->window());
        return true;
    };
    std::erase_if(sessions_, ended);
    // The sessions these pointers named have just been destroyed; a later window at the same
    // address would be taken for a replaced one.
    replaced_.clear();
}

int LyricsApplication::run() {
    if (sessions_.empty()) return failed_ ? 1 : 0;
    // The condition holds once the last session is reaped, not when its window closes, so the
    // closed window's state is saved by then.
    WindowLoop::runUntil([this] { return sessions_.empty() || busGone_; });
    if (!busGone_) return 0;
    // The application's id lives on the session bus, which goes with the session: it ends as
    // quillo follow does, its windows remembered as when closed.
    std::cerr << "quillo window: " << tr("the session bus went away") << '\n';
    for (const auto& session : sessions_) WindowState::remember(session->window());
    return 1;
}

// The pointers stay owned here and are good only until their sessions are reaped.
std::vector<WindowSession*> LyricsApplication::sessions() const {
    std::vector<WindowSession*> open;
    for (const auto& session : sessions_) open.push_back(session.get());
    return open;
}

}  // namespace quillo::desktop
