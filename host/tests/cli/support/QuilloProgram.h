#pragma once

#include <sys/resource.h>

#include <csignal>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The built `quillo` program run as a user runs it, by default without greeting lines so that
// the output does not depend on the day. The one way the tests run it.
struct QuilloProgram {
    enum class Greetings { off, on };

    struct Options {
        std::vector<std::string> environment;  // NAME=VALUE entries added to this process's
        Greetings greetings = Greetings::off;
        rlim_t fileSizeLimit = RLIM_INFINITY;  // a limit on the files it writes stands in for a full disk
        rlim_t memoryLimit = RLIM_INFINITY;    // a limit on its address space stands in for a full memory
        std::string outputFile;                // standard output goes there (/dev/full) instead of to `out`
        bool outputReaderGone = false;         // standard output is a pipe whose reader has closed it
        bool pipeSignalIgnored = false;        // started with SIGPIPE ignored, as some programs start others
        std::optional<std::string> input;      // the bytes of its standard input; none: empty
        std::function<void(pid_t)> whileRunning;  // called once it has started (to signal it, say)
        // Another of the built programs in its place (e.g. sampleSiteExecutable), run with the
        // arguments alone.
        std::string executable;
    };

    int exitCode = -1;  // 128 + the signal when a signal ended it
    std::string out;    // on a terminal: everything the terminal received
    std::string err;    // on a terminal: empty, the terminal had it
    bool echoRestored = false;  // on a terminal: whether echo was on again after the run
    bool lineEditingRestored = false;  // on a terminal: whether canonical input was on again after the run
    bool stopped = false;       // on a terminal: whether it stopped on SIGTSTP
    size_t continuedAt = std::string::npos;  // on a terminal: where in `out` it was continued

    // Runs it with the arguments, standard input empty unless the options give it, and waits for it.
    static QuilloProgram run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                             Greetings greetings = Greetings::off);
    static QuilloProgram run(const std::vector<std::string>& arguments, const Options& options);

    // The built quillo-sample-site.
    static const char* const sampleSiteExecutable;

    // Runs it on a pseudo-terminal `columns` wide; with `interruptAt`, sends SIGINT once the
    // terminal has received that text in a second frame.
    static QuilloProgram onTerminal(const std::vector<std::string>& arguments, unsigned short columns,
                                    const std::optional<std::string>& interruptAt = std::nullopt);

    // On a terminal, with more to do while it runs. The signals go once a text that each frame
    // draws once has come in a second frame, when the program has slept once.
    struct OnTerminal {
        unsigned short columns = 60;
        std::vector<std::string> environment;  // NAME=VALUE entries added to this process's
        // Once the terminal has received this text twice: SIGTSTP (Ctrl-Z), then, once the
        // program has given the terminal back and stopped, SIGCONT (fg).
        std::optional<std::string> suspendAt;
        std::optional<std::string> interruptAt;  // then SIGINT once this text has come twice
        int interruptWith = SIGINT;              // or this signal
    };
    static QuilloProgram onTerminal(const std::vector<std::string>& arguments, const OnTerminal& options);
};
