#pragma once

#include <csignal>
#include <string_view>
#include <termios.h>

namespace quillo {

// The terminal on standard output taken over by a live view: cursor hidden, typed keys not
// echoed, SIGINT and SIGTERM turned into a stop request. The destructor gives all of it back,
// also after a stop request.
class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Whether standard output is a terminal.
    static bool isAvailable();
    // The terminal's width in columns (80 when it does not say).
    static unsigned short columns();

    // The signal that asked to stop, 0 while none has.
    static int stopSignal();
    // Writes the bytes to the terminal as they are.
    static void write(std::string_view bytes);
    // Sleeps for the milliseconds, or less when a signal arrives.
    static void pause(int milliseconds);

private:
    bool restoreInput_ = false;
    struct termios input_ {};
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

}  // namespace quillo
