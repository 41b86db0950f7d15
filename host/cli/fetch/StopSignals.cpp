/*
 * Turns a signal into a flag and a byte in a pipe, so that a loop sleeping in poll wakes and can
 * ask received(). The flag and pipe are global because a signal handler gets no object to work on.
 */
#include "cli/fetch/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

namespace quillo::cli {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
int wakePipe[2] = {-1, -1};

extern "C" void requestStop(int signal) {
    // write() may change errno under the code that was interrupted.
    const int saved = errno;
    stopSignal = signal;
    const char byte = 1;
    (void)!::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void setHandler(int signal, void (*handler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &previous);
}

}  // namespace

StopSignals::StopSignals() {
    stopSignal = 0;
    // Non-blocking, so a full pipe cannot hang the handler and dispatch() can read until nothing
    // is left. The pipe comes before the handlers that write to it; without one, the flag still
    // works.
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    setHandler(SIGINT, requestStop, previousInterrupt_);
    setHandler(SIGTERM, requestStop, previousTerminate_);
    setHandler(SIGXFSZ, SIG_IGN, previousFileSize_);
}

StopSignals::~StopSignals() {
    ::sigaction(SIGINT, &previousInterrupt_, nullptr);
    ::sigaction(SIGTERM, &previousTerminate_, nullptr);
    ::sigaction(SIGXFSZ, &previousFileSize_, nullptr);
    // Closed only after the old handlers are back.
    for (int& end : wakePipe) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

int StopSignals::received() { return stopSignal; }

void StopSignals::prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point&) {
    if (wakePipe[0] >= 0) fds.push_back({wakePipe[0], POLLIN, 0});
}

void StopSignals::dispatch(std::span<const pollfd> fds) {
    char bytes[64];
    for (const pollfd& fd : fds) {
        if (fd.revents != 0) {
            while (::read(fd.fd, bytes, sizeof bytes) > 0) {
            }
        }
    }
}

}  // namespace quillo::cli
