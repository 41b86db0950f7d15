#include "terminal/TerminalSession.h"

#include "terminal/TerminalEscapes.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace quillo {
namespace {

volatile std::sig_atomic_t requestedStop = 0;

extern "C" void requestStop(int signal) { requestedStop = signal; }

void catchSignal(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a pause ends at once
    ::sigaction(signal, &action, &previous);
}

}  // namespace

TerminalSession::TerminalSession() {
    requestedStop = 0;
    catchSignal(SIGINT, previousInterrupt_);
    catchSignal(SIGTERM, previousTerminate_);
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &input_) == 0) {
        struct termios quiet = input_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);  // typed keys would tear the view
        restoreInput_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    write(escapes::hideCursor);
}

TerminalSession::~TerminalSession() {
    write(escapes::plain);
    write(escapes::showCursor);
    if (restoreInput_) ::tcsetattr(STDIN_FILENO, TCSANOW, &input_);
    ::sigaction(SIGINT, &previousInterrupt_, nullptr);
    ::sigaction(SIGTERM, &previousTerminate_, nullptr);
}

bool TerminalSession::isAvailable() { return ::isatty(STDOUT_FILENO) == 1; }

unsigned short TerminalSession::columns() {
    struct winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
    return size.ws_col;
}

int TerminalSession::stopSignal() { return requestedStop; }

void TerminalSession::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;  // the terminal is gone; nothing left to show it to
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
}

void TerminalSession::pause(int milliseconds) {
    const struct timespec span {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    ::nanosleep(&span, nullptr);
}

}  // namespace quillo
