/*
 * Collects the bytes typed on standard input into a buffer that takeKeys empties. They arrive
 * through prepare and dispatch in a run loop, or through readWaiting outside one; both end in
 * read.
 */
#include "terminal/KeyboardSource.h"

#include <unistd.h>

#include <cerrno>

#include <utility>

namespace quillo {

std::string KeyboardSource::takeKeys() { return std::exchange(keys_, {}); }

void KeyboardSource::prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point&) {
    if (!closed_) fds.push_back({STDIN_FILENO, POLLIN, 0});
}

void KeyboardSource::dispatch(std::span<const pollfd> fds) {
    if (fds.empty() || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return;
    read();
}

void KeyboardSource::readWaiting() {
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    if (!closed_ && ::poll(&waiting, 1, 0) > 0) read();
}

void KeyboardSource::read() {
    char bytes[64];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    // An interrupted read is left for the next poll. End of input closes the source, otherwise
    // poll would report it ready again and again.
    if (count < 0 && errno == EINTR) return;
    if (count <= 0) {
        closed_ = true;
        return;
    }
    keys_.append(bytes, static_cast<size_t>(count));
}

}  // namespace quillo
