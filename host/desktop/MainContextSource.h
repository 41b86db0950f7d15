#pragma once

#include "platform/net/PollSource.h"

#include <glib.h>

#include <vector>

namespace quillo::desktop {

// GLib's main context as a source of the plug-ins' run loop: its descriptors and timeouts are
// watched in the run loop's one wait, and what is ready is dispatched on the run loop's thread
// (prepare, query, check, dispatch: one iteration of the context per wait).
class MainContextSource : public platform::PollSource {
public:
    // Acquires the context for this thread (the default context when none is given).
    explicit MainContextSource(GMainContext* context = nullptr);
    ~MainContextSource() override;
    MainContextSource(const MainContextSource&) = delete;
    MainContextSource& operator=(const MainContextSource&) = delete;

    void prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    GMainContext* context_;
    std::vector<GPollFD> polled_;
    gint priority_ = 0;
    bool prepared_ = false;  // a prepare waits for its check
};

}  // namespace quillo::desktop
