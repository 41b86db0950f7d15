#include "terminal/TerminalSession.h"

#include "terminal/TerminalEscapes.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace quillo {
namespace {

volatile std::sig_atomic_t requestedStop = 0;
volatile std::sig_atomic_t requestedSuspend = 0;

extern "C" void requestStop(int signal) { requestedStop = signal; }
extern "C" void requestSuspend(int) { requestedSuspend = 1; }

void catchSignal(int signal, struct sigaction& previous, void (*handler)(int) = requestStop) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a pause ends at once
    ::sigaction(signal, &action, &previous);
}

}  // namespace

TerminalSession::Style TerminalSession::style() {
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") return Style::dumb;
    const char* noColor = std::getenv("NO_COLOR");  // any value but the empty one
    return noColor != nullptr && noColor[0] != '\0' ? Style::uncoloured : Style::styled;
}

TerminalSession::TerminalSession() {
    requestedStop = 0;
    requestedSuspend = 0;
    catchSignal(SIGINT, previousInterrupt_);
    catchSignal(SIGTERM, previousTerminate_);
    catchSignal(SIGTSTP, previousSuspend_, requestSuspend);
    if (::isatty(STDIN_FILENO)) restoreInput_ = ::tcgetattr(STDIN_FILENO, &input_) == 0;
    take();
}

TerminalSession::~TerminalSession() {
    giveBack();
    ::sigaction(SIGINT, &previousInterrupt_, nullptr);
    ::sigaction(SIGTERM, &previousTerminate_, nullptr);
    ::sigaction(SIGTSTP, &previousSuspend_, nullptr);
}

void TerminalSession::take() {
    if (restoreInput_) {
        struct termios quiet = input_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);  // typed keys would tear the view
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    if (style_ != Style::dumb) write(escapes::hideCursor);
}

void TerminalSession::giveBack() const {
    if (style_ != Style::dumb) {
        write(escapes::plain);
        write(escapes::showCursor);
    }
    if (restoreInput_) ::tcsetattr(STDIN_FILENO, TCSANOW, &input_);
}

bool TerminalSession::suspendRequested() { return requestedSuspend != 0; }

void TerminalSession::suspend() {
    requestedSuspend = 0;
    giveBack();
    // SIGSTOP, not SIGTSTP: a process group without a parent in its session ignores the latter.
    ::raise(SIGSTOP);
    take();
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
