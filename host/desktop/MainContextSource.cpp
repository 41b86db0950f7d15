/*
 * Lets an outer poll loop drive a GLib context: prepare() adds GLib's descriptors and deadline to
 * the loop's wait, and dispatch() copies the results back and runs what is ready. GLib wants these
 * steps made by the thread that owns the context, so the constructor acquires it, and the
 * destructor must release it on that same thread.
 */
#include "desktop/MainContextSource.h"

namespace quillo::desktop {
namespace {

constexpr size_t initialDescriptors = 16;

}  // namespace

MainContextSource::MainContextSource(GMainContext* context)
    : context_(g_main_context_ref(context ? context : g_main_context_default())), polled_(initialDescriptors) {
    g_main_context_acquire(context_);
}

MainContextSource::~MainContextSource() {
    g_main_context_release(context_);
    g_main_context_unref(context_);
}

void MainContextSource::prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) {
    const bool ready = g_main_context_prepare(context_, &priority_);
    gint timeout = -1;
    gint count = g_main_context_query(context_, priority_, &timeout, polled_.data(), static_cast<gint>(polled_.size()));
    // The query returns how many descriptors it needs, even beyond the room given. With 20 against
    // 16, the list grows to 20 and is filled by a second query.
    if (static_cast<size_t>(count) > polled_.size()) {
        polled_.resize(static_cast<size_t>(count));
        count = g_main_context_query(context_, priority_, &timeout, polled_.data(), count);
    }
    polled_.resize(static_cast<size_t>(count));
    // GLib's conditions are poll's events on this system.
    for (const GPollFD& polled : polled_) fds.push_back({polled.fd, static_cast<short>(polled.events), 0});
    const auto now = std::chrono::steady_clock::now();
    if (ready) timeout = 0;
    // A timeout of -1 sets no deadline; any other can only bring wakeBy forward.
    if (timeout >= 0) wakeBy = std::min(wakeBy, now + std::chrono::milliseconds(timeout));
    prepared_ = true;
}

void MainContextSource::dispatch(std::span<const pollfd> fds) {
    if (!prepared_) return;
    prepared_ = false;
    // Matched by position: fds must begin with this source's descriptors, in the order prepare()
    // added them.
    for (size_t i = 0; i < polled_.size() && i < fds.size(); ++i) polled_[i].revents = static_cast<gushort>(fds[i].revents);
    const bool ready = g_main_context_check(context_, priority_, polled_.data(), static_cast<gint>(polled_.size()));
    // Keep room for the next query; dispatch may run the loop again inside.
    polled_.resize(std::max(polled_.size(), initialDescriptors));
    if (ready) g_main_context_dispatch(context_);
}

}  // namespace quillo::desktop
