#pragma once

#include "cli/Command.h"
#include "desktop/WindowSession.h"
#include "desktop/WindowState.h"

#include <string>

namespace CLI {
class Option;
}

namespace quillo::cli {

// `quillo window [--file FILE | --player NAME] [--charts] [--compact] [--style light|dark]
// [--size WxH] [--at SECONDS] [--new-window] [--screenshot PNG]`: the desktop lyrics window,
// following the player over MPRIS unless a FILE is shown; one application per session. Exit 0 when closed or the
// screenshot is written, 1 without a display or when the screenshot cannot be written, 2 for
// a usage error.
class WindowCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

    // The window options of the command line, for another command that opens the window.
    struct Choices {
        bool compact = false;
        std::string style;
        std::string size;
        double at = 0.0;
        std::string screenshot;
    };
    // Adds --compact, --style, --size, --at and --screenshot to the command; each needs the
    // option `needs` when one is given.
    static void addWindowOptions(CLI::App& command, Choices& choices, CLI::Option* needs = nullptr);
    // The session options they make from the window as it was; false, with the reason on
    // standard error, when one is wrong.
    static bool apply(const Choices& choices, desktop::WindowSession::Options& options,
                      const desktop::WindowState& state = {});
    // Opens the window and runs it; the exit code.
    static int runSession(desktop::WindowSession::Options options);

private:
    Choices choices_;
    std::string file_;
    std::string player_;
    bool charts_ = false;
    bool newWindow_ = false;
};

}  // namespace quillo::cli
