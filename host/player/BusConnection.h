#pragma once

#include "platform/net/PollSource.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct sd_bus sd_bus;

namespace quillo::player {

// A connection to the D-Bus session bus (sd-bus) served by a platform::RunLoop: its descriptor
// and timeouts join the loop's wait, and its messages are processed on the loop's thread.
class BusConnection : public platform::PollSource {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the session bus that DBUS_SESSION_BUS_ADDRESS names (or the user's own);
    // none when there is none, and `error` says why.
    static std::shared_ptr<BusConnection> openSession(std::string& error);
    ~BusConnection() override;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    sd_bus* bus() const { return bus_; }
    // False once the connection broke (the bus went away); it does nothing more then.
    bool isOpen() const { return open_; }

    // Runs at the end of every dispatch, after the messages have been processed. It may remove
    // this source from the loop and drop its owner's references to it.
    void setOnDispatched(std::function<void()> handler) { onDispatched_ = std::move(handler); }
    // A time by which the loop must dispatch again even without messages; none to clear it.
    void setWakeUp(std::optional<Clock::time_point> wakeUp) { wakeUp_ = wakeUp; }

    void prepare(std::vector<pollfd>& fds, Clock::time_point& wakeBy) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    explicit BusConnection(sd_bus* bus) : bus_(bus) {}

    sd_bus* bus_;
    bool open_ = true;
    std::function<void()> onDispatched_;
    std::optional<Clock::time_point> wakeUp_;
};

}  // namespace quillo::player
