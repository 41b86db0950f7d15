/*
 * Starts a dbus-daemon and points DBUS_SESSION_BUS_ADDRESS at it for as long as the object lives.
 * start() opens two pipes, reads the address and the pid from them and hands both to the
 * constructor, which changes the environment. The destructor ends the daemon and restores the
 * earlier address. The variable belongs to the whole process, so nested buses must end in reverse
 * order.
 */
#include "PrivateSessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

extern char** environ;

namespace quillo::player::testing {
namespace {

// The first line the daemon writes to `fd`, without its newline; empty when none comes.
std::string firstLine(int fd) {
    std::string text;
    char byte = 0;
    // The 30 seconds apply to each byte, not to the line. A timeout, a read error or end of file
    // ends the loop with whatever has come so far.
    pollfd ready{fd, POLLIN, 0};
    while (::poll(&ready, 1, 30000) > 0 && ::read(fd, &byte, 1) == 1 && byte != '\n') text += byte;
    return text;
}

// Runs dbus-daemon, which forks and reports its address on `addressPipe` and pid on `pidPipe`.
bool spawnDaemon(int addressPipe, int pidPipe) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 lose close-on-exec, so the daemon inherits 1 and 3 while the
    // original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, addressPipe, 1);
    posix_spawn_file_actions_adddup2(&actions, pidPipe, 3);
    const char* arguments[] = {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=3", nullptr};
    pid_t launcher = -1;
    const int spawned = posix_spawnp(&launcher, arguments[0], &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // With --fork the launched process exits once the daemon is in the background, so this wait is
    // short. It is repeated when a signal interrupts it.
    while (::waitpid(launcher, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::unique_ptr<PrivateSessionBus> PrivateSessionBus::start(std::string& error) {
    int address[2], pid[2];
    if (::pipe2(address, O_CLOEXEC) != 0 || ::pipe2(pid, O_CLOEXEC) != 0) {
        error = "no pipes for dbus-daemon";
        return nullptr;
    }
    // The write ends are closed here right afterwards; otherwise firstLine could never see end of
    // file.
    const bool started = spawnDaemon(address[1], pid[1]);
    ::close(address[1]);
    ::close(pid[1]);
    const std::string addressLine = started ? firstLine(address[0]) : "";
    const std::string pidLine = started ? firstLine(pid[0]) : "";
    ::close(address[0]);
    ::close(pid[0]);
    // atol gives 0 for an empty line, which the check below refuses: kill() with 0 would signal
    // our own process group.
    const pid_t daemon = static_cast<pid_t>(std::atol(pidLine.c_str()));
    if (addressLine.empty() || daemon <= 0) {
        error = "dbus-daemon --session did not start (is the dbus-daemon package installed?)";
        return nullptr;
    }
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return std::unique_ptr<PrivateSessionBus>(
        new PrivateSessionBus(addressLine, daemon, previous ? std::optional<std::string>(previous) : std::nullopt));
}

PrivateSessionBus::PrivateSessionBus(std::string address, pid_t pid, std::optional<std::string> previous)
    : address_(std::move(address)), pid_(pid), previous_(std::move(previous)) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus() {
    stop();
    if (previous_) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", previous_->c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

void PrivateSessionBus::stop() {
    // Not our child once it forked: it is ended, not waited for.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    // The destructor calls stop() again after an explicit one; by then the old pid could belong to
    // another process.
    pid_ = -1;
}

}  // namespace quillo::player::testing
