#pragma once

#include <csignal>
#include <string_view>
#include <termios.h>
#include <utility>
#include <vector>

namespace quillo {

// The terminal on standard output taken over by a live view: cursor hidden, typed keys not
// echoed, SIGINT and SIGTERM turned into a stop request, SIGTSTP (Ctrl-Z) into a suspend
// request; every other signal that ends a process gives the terminal back first, then ends it
// as that signal does (SIGXFSZ only when another process sends it: one that a write of this
// process past the file size limit raises lets that write fail with EFBIG). The destructor
// gives all of it back, also after a stop request.
class TerminalSession {
public:
    // What the terminal is told: `styled` with attributes and cursor moves; `uncoloured` (NO_COLOR
    // set) with cursor moves only; `dumb` (TERM=dumb) plain lines one after another.
    enum class Style { styled, uncoloured, dumb };
    static Style style();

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
    // Whether Ctrl-Z asked to suspend since the last suspend().
    static bool suspendRequested();
    // Gives the terminal back and stops the process until it is continued (fg), then takes the
    // terminal again; the view is then to be drawn anew.
    void suspend();
    // Writes the bytes to the terminal as they are.
    static void write(std::string_view bytes);
    // Sleeps for the milliseconds, or less when a signal arrives.
    static void pause(int milliseconds);

private:
    void take();
    void giveBack() const;

    const Style style_ = style();
    bool restoreInput_ = false;
    struct termios input_ {};
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
    struct sigaction previousSuspend_ {};
    std::vector<std::pair<int, struct sigaction>> previousEnding_;
};

}  // namespace quillo
