#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace quillo::player::testing {

// A D-Bus session bus of the test's own: a dbus-daemon started for it, named by
// DBUS_SESSION_BUS_ADDRESS while it lives (so the code under test and every program the test
// starts use it), and ended by its process id when destroyed. Make it before any thread that
// reads the environment.
class PrivateSessionBus {
public:
    // Starts the daemon; none (with the reason in `error`) when it cannot.
    static std::unique_ptr<PrivateSessionBus> start(std::string& error);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }
    pid_t pid() const { return pid_; }
    // Ends the daemon now, as when the session ends under a running program.
    void stop();

private:
    PrivateSessionBus(std::string address, pid_t pid, std::optional<std::string> previous);

    std::string address_;
    pid_t pid_ = -1;
    std::optional<std::string> previous_;  // the address it replaced, put back at the end
};

}  // namespace quillo::player::testing
