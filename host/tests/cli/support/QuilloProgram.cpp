#include "QuilloProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace {

// A command line or environment as exec wants it, made before fork: the child may only call
// what is safe after fork in a process with threads.
class Strings {
public:
    explicit Strings(std::vector<std::string> strings) : strings_(std::move(strings)) {
        for (auto& string : strings_) pointers_.push_back(string.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

Strings commandLine(const std::vector<std::string>& arguments, QuilloProgram::Greetings greetings,
                    const std::string& executable = {}) {
    if (!executable.empty()) {
        std::vector<std::string> line = {executable};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return Strings(std::move(line));
    }
    std::vector<std::string> line = {QUILLO_EXECUTABLE};
    if (greetings == QuilloProgram::Greetings::off) line.emplace_back("--no-greetings");
    line.insert(line.end(), arguments.begin(), arguments.end());
    return Strings(std::move(line));
}

Strings environmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const std::string name(*entry, equals ? static_cast<size_t>(equals - *entry) : std::strlen(*entry));
        bool replaced = false;
        for (const auto& added : entries) replaced = replaced || added.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) all.emplace_back(*entry);
    }
    all.insert(all.end(), entries.begin(), entries.end());
    return Strings(std::move(all));
}

int exitCodeOf(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Appends what one read gives; false at the end (or EIO, once a terminal's last user has gone).
bool readSome(int from, std::string& bytes) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

// Reads both pipes to their ends, whichever has something, and closes them.
void readBoth(int out, std::string& outBytes, int err, std::string& errBytes) {
    struct pollfd ends[] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* bytes[] = {&outBytes, &errBytes};
    int open = 2;
    while (open > 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            if (readSome(ends[i].fd, *bytes[i])) continue;
            ::close(ends[i].fd);
            ends[i].fd = -1;
            --open;
        }
    }
}

// In the child after fork: only calls that are safe there.
[[noreturn]] void execute(char** argv, char** envp, rlim_t fileSizeLimit, rlim_t memoryLimit = RLIM_INFINITY) {
    if (fileSizeLimit != RLIM_INFINITY) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, nullptr);  // a write past the limit fails instead of killing
        const struct rlimit limit {fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (memoryLimit != RLIM_INFINITY) {
        const struct rlimit limit {memoryLimit, memoryLimit};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

// A descriptor to read the bytes from (a file in memory, so no write can wait on the child), or
// of /dev/null for none.
int standardInput(const std::optional<std::string>& bytes) {
    if (!bytes) return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int file = ::memfd_create("quillo-input", MFD_CLOEXEC);
    if (file >= 0 && ::write(file, bytes->data(), bytes->size()) == static_cast<ssize_t>(bytes->size())) {
        ::lseek(file, 0, SEEK_SET);
    }
    return file;
}

}  // namespace

const char* const QuilloProgram::sampleSiteExecutable = QUILLO_SAMPLE_SITE_EXECUTABLE;

QuilloProgram QuilloProgram::run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                 Greetings greetings) {
    Options options;
    options.environment = environment;
    options.greetings = greetings;
    return run(arguments, options);
}

QuilloProgram QuilloProgram::run(const std::vector<std::string>& arguments, const Options& options) {
    Strings argv = commandLine(arguments, options.greetings, options.executable);
    Strings envp = environmentWith(options.environment);
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    const int input = standardInput(options.input);
    const int output = options.outputFile.empty() ? out[1] : ::open(options.outputFile.c_str(), O_WRONLY | O_CLOEXEC);
    if (options.outputReaderGone) {
        ::close(out[0]);
        out[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // read to its end at once
    }
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction pipeSignal {};
        pipeSignal.sa_handler = options.pipeSignalIgnored ? SIG_IGN : SIG_DFL;  // SIG_DFL as a shell starts one
        ::sigaction(SIGPIPE, &pipeSignal, nullptr);
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        execute(argv.get(), envp.get(), options.fileSizeLimit, options.memoryLimit);
    }
    ::close(input);
    if (output != out[1]) ::close(output);
    ::close(out[1]);
    ::close(err[1]);
    if (child > 0 && options.whileRunning) options.whileRunning(child);
    QuilloProgram result;
    readBoth(out[0], result.out, err[0], result.err);
    if (child > 0) result.exitCode = exitCodeOf(child);
    return result;
}

namespace {

// In the child after forkpty: signals the test runner ignored or blocked act as they would for
// a user; SIGQUIT and SIGABRT leave no core file behind.
void withDefaultSignals() {
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

// Reads the terminal until the text has come after `from`; false when the terminal ended first.
bool readUntil(int terminal, std::string& out, const std::string& text, size_t from = 0) {
    while (out.find(text, from) == std::string::npos) {
        if (!readSome(terminal, out)) return false;
    }
    return true;
}

// Reads the terminal until a text that each frame draws once has come in two frames; false when
// the terminal ended first. The program has then slept between frames, so a signal sent now cannot
// come while the thread checker's runtime readies its signal handling: it does that in a thread's
// first sleep and loses a signal that comes meanwhile.
bool readUntilSecondFrame(int terminal, std::string& out, const std::string& text) {
    return readUntil(terminal, out, text) && readUntil(terminal, out, text, out.find(text) + 1);
}

// Ctrl-Z, then fg once the program has shown the cursor again and stopped.
void suspendAndContinue(pid_t child, int terminal, QuilloProgram& result) {
    const size_t suspended = result.out.size();
    ::kill(child, SIGTSTP);
    if (!readUntil(terminal, result.out, "\x1b[?25h", suspended)) return;
    int status = 0;
    while (::waitpid(child, &status, WUNTRACED) < 0 && errno == EINTR) continue;
    result.stopped = WIFSTOPPED(status);
    result.continuedAt = result.out.size();
    ::kill(child, SIGCONT);
}

}  // namespace

QuilloProgram QuilloProgram::onTerminal(const std::vector<std::string>& arguments, unsigned short columns,
                                        const std::optional<std::string>& interruptAt) {
    return onTerminal(arguments, OnTerminal{columns, {}, std::nullopt, interruptAt});
}

QuilloProgram QuilloProgram::onTerminal(const std::vector<std::string>& arguments, const OnTerminal& options) {
    Strings argv = commandLine(arguments, Greetings::off);
    Strings envp = environmentWith(options.environment);
    struct winsize size {};
    size.ws_col = options.columns;
    size.ws_row = 20;
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        withDefaultSignals();
        execute(argv.get(), envp.get(), RLIM_INFINITY);
    }
    if (child < 0) return {};
    QuilloProgram result;
    if (options.suspendAt && readUntilSecondFrame(terminal, result.out, *options.suspendAt)) {
        suspendAndContinue(child, terminal, result);
    }
    if (options.interruptAt) {
        readUntilSecondFrame(terminal, result.out, *options.interruptAt);
        ::kill(child, options.interruptWith);
    }
    while (readSome(terminal, result.out)) continue;
    result.exitCode = exitCodeOf(child);
    // A terminal may say EIO while the last bytes of a program that has just died are still on
    // their way (a signal handler's, written right before it ends); once it has been reaped,
    // they are all there to read.
    while (readSome(terminal, result.out)) continue;
    struct termios settings {};
    const bool read = ::tcgetattr(terminal, &settings) == 0;
    result.echoRestored = read && (settings.c_lflag & ECHO) != 0;
    result.lineEditingRestored = read && (settings.c_lflag & ICANON) != 0;
    ::close(terminal);
    return result;
}
