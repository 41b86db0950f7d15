#include "cli/CommandBoundary.h"

#include "cli/Command.h"
#include "platform/part/SharedPart.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <streambuf>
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

// Standard output as std::cout writes it: buffered, and remembering why a write first failed,
// which the stream itself forgets. Once one failed, the rest is dropped.
class CheckedOutput : public std::streambuf {
public:
    CheckedOutput() { setp(buffer_, buffer_ + sizeof buffer_); }
    int failure() const { return failure_; }  // the errno of the first failed write, else 0

protected:
    int overflow(int c) override {
        if (!drain()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        for (const char* next = pbase(); failure_ == 0 && next < pptr();) {
            const ssize_t wrote = ::write(STDOUT_FILENO, next, static_cast<size_t>(pptr() - next));
            if (wrote < 0 && errno != EINTR) failure_ = errno;
            if (wrote > 0) next += wrote;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return failure_ == 0;
    }

    char buffer_[1 << 16];
    int failure_ = 0;
};

// The exit code once everything is written: the command's own, or 1 when standard output
// failed (quietly 141 for a reader that has gone).
int afterWriting(int exitCode, CheckedOutput& output) {
    std::cout.flush();
    const int failure = output.failure() != 0 ? output.failure() : std::fflush(stdout) != 0 ? errno : 0;
    if (failure == 0) return exitCode;
    if (failure == EPIPE) return closedPipeStatus;
    std::cerr << "quillo: cannot write to standard output: " << std::strerror(failure) << '\n';
    return 1;
}

}  // namespace

int CommandBoundary::run(Command& command) {
    std::set_terminate(terminateUncaught);
    // Past a file size limit (ulimit -f) a write fails with EFBIG, which the save reports,
    // instead of the signal ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    CheckedOutput output;
    std::streambuf* const previous = std::cout.rdbuf(&output);
    int exitCode = 0;
    try {
        exitCode = command.run();
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        outOfMemory();
    } catch (const platform::SharedPartError& error) {
        std::cerr << "quillo: " << error.what() << '\n';
        exitCode = 1;
    }
    exitCode = afterWriting(exitCode, output);
    std::cout.rdbuf(previous);
    return exitCode;
}

}  // namespace quillo::cli
