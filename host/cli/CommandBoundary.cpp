#include "cli/CommandBoundary.h"

#include "cli/Command.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>

namespace quillo::cli {
namespace {

constexpr int closedPipeStatus = 128 + SIGPIPE;

[[noreturn]] void outOfMemory() {
    constexpr char message[] = "quillo: out of memory\n";
    (void)!::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

// A std::bad_alloc that no thread caught still ends the process as out of memory.
[[noreturn]] void terminateUncaught() {
    if (const std::exception_ptr uncaught = std::current_exception()) {
        try {
            std::rethrow_exception(uncaught);
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

// Whether standard output is a pipe whose reader has gone (its failed write may be long past).
bool readerGone() {
    struct pollfd output {STDOUT_FILENO, POLLOUT, 0};
    return ::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0;
}

// The exit code once everything is written: the command's own, or 1 when standard output
// failed (quietly 141 for a reader that has gone).
int afterWriting(int exitCode) {
    errno = 0;
    const bool failed = !std::cout.flush() || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) return exitCode;
    if (errno == EPIPE || readerGone()) return closedPipeStatus;
    const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
    std::cerr << "quillo: cannot write to standard output" << reason << '\n';
    return 1;
}

}  // namespace

int CommandBoundary::run(Command& command) {
    std::set_terminate(terminateUncaught);
    int exitCode = 0;
    try {
        exitCode = command.run();
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        outOfMemory();
    }
    return afterWriting(exitCode);
}

}  // namespace quillo::cli
