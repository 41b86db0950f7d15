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

// What a handler of an ending signal gives back, set while a session has the terminal.
volatile std::sig_atomic_t active = 0;
volatile std::sig_atomic_t styledOutput = 0;
volatile std::sig_atomic_t inputToRestore = 0;
struct termios givenInput {};

// Signals whose default ends the process, besides SIGINT and SIGTERM (a stop request). Faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) keep their handlers, which sanitizers and
// debuggers rely on.
constexpr int ending[] = {SIGQUIT, SIGHUP,  SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,  SIGVTALRM,
                          SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGABRT, SIGPWR,   SIGSTKFLT};

extern "C" void requestStop(int signal) { requestedStop = signal; }
extern "C" void requestSuspend(int) { requestedSuspend = 1; }

// Gives the terminal back with async-signal-safe calls only, then ends the process as the
// signal's default action does, so that its exit status stays the signal's.
extern "C" void endAsDefault(int signal) {
    if (active) {
        if (styledOutput) {
            TerminalSession::write(escapes::plain);
            TerminalSession::write(escapes::showCursor);
        }
        if (inputToRestore) ::tcsetattr(STDIN_FILENO, TCSANOW, &givenInput);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);  // it acts here
}

// SIGXFSZ that a write of this process raised past the file size limit (ulimit -f) ends
// nothing: the write fails with EFBIG and whoever wrote says so. Sent by another process, it
// ends the process as the others do.
extern "C" void endUnlessOwnWrite(int signal, siginfo_t* info, void*) {
    if (info && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
    endAsDefault(signal);
}

void catchSignal(int signal, struct sigaction& previous, void (*handler)(int) = requestStop) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a pause ends at once
    ::sigaction(signal, &action, &previous);
}

// The handler of an ending signal; the program itself ignores SIGXFSZ (CommandBoundary), so an
// ignored one is caught as well.
void catchEnding(int signal, struct sigaction& previous) {
    if (signal != SIGXFSZ) {
        catchSignal(signal, previous, endAsDefault);
        if (previous.sa_handler == SIG_IGN) ::sigaction(signal, &previous, nullptr);  // ignored stays ignored (nohup)
        return;
    }
    struct sigaction action {};
    action.sa_sigaction = endUnlessOwnWrite;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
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
    for (const int signal : ending) {
        struct sigaction found {};
        catchEnding(signal, found);
        previousEnding_.emplace_back(signal, found);
    }
    if (::isatty(STDIN_FILENO)) restoreInput_ = ::tcgetattr(STDIN_FILENO, &input_) == 0;
    givenInput = input_;
    inputToRestore = restoreInput_;
    styledOutput = style_ != Style::dumb;
    active = 1;
    take();
}

TerminalSession::~TerminalSession() {
    active = 0;
    giveBack();
    for (const auto& [signal, action] : previousEnding_) ::sigaction(signal, &action, nullptr);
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
