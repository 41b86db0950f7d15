#include "player/BusConnection.h"

#include "services/Translation.h"

#include <systemd/sd-bus.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quillo::player {
namespace {

// The time one dispatch processes messages for at most, so that a flood cannot keep the loop
// from its other work (a frame of the window, a key); the rest waits, and the next wait ends at
// once. A count would let the loop's own turns cost more than the messages where those are cheap.
constexpr auto dispatchBudget = std::chrono::milliseconds(4);

// sd-bus counts its timeouts in microseconds of CLOCK_MONOTONIC.
BusConnection::Clock::time_point fromMonotonic(uint64_t microseconds) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nowMicroseconds = int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    const int64_t left = std::max<int64_t>(0, int64_t(std::min<uint64_t>(microseconds, INT64_MAX)) - nowMicroseconds);
    return BusConnection::Clock::now() + std::chrono::microseconds(left);
}

std::string reasonWithoutBus(int error) {
    std::string reason = std::strerror(-error);
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) reason += " (DBUS_SESSION_BUS_ADDRESS is not set)";
    return reason;
}

}  // namespace

std::shared_ptr<BusConnection> BusConnection::openSession(std::string& error) {
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_user(&bus);
    if (opened < 0) {
        error = tr("no D-Bus session bus: {}", {reasonWithoutBus(opened)});
        return nullptr;
    }
    return std::shared_ptr<BusConnection>(new BusConnection(bus));
}

BusConnection::~BusConnection() { sd_bus_flush_close_unref(bus_); }

void BusConnection::prepare(std::vector<pollfd>& fds, Clock::time_point& wakeBy) {
    if (!open_) return;
    const int fd = sd_bus_get_fd(bus_);
    const int events = sd_bus_get_events(bus_);
    uint64_t timeout = UINT64_MAX;
    if (fd < 0 || events < 0 || sd_bus_get_timeout(bus_, &timeout) < 0) {
        // Broken: dispatch at once to tell the owner.
        wakeBy = Clock::now();
        return;
    }
    fds.push_back({fd, static_cast<short>(events), 0});
    if (timeout != UINT64_MAX) wakeBy = std::min(wakeBy, fromMonotonic(timeout));
    if (wakeUp_) wakeBy = std::min(wakeBy, *wakeUp_);
}

void BusConnection::dispatch(std::span<const pollfd>) {
    if (!open_) return;
    // sd-bus knows what is due (replies, timeouts, queued messages); asking it costs little.
    for (const auto until = Clock::now() + dispatchBudget; Clock::now() < until;) {
        const int result = sd_bus_process(bus_, nullptr);
        if (result < 0) open_ = false;
        if (result <= 0) break;
    }
    if (open_ && sd_bus_is_open(bus_) <= 0) open_ = false;
    if (onDispatched_) onDispatched_();
}

}  // namespace quillo::player
