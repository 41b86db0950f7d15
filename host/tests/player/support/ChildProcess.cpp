/*
 * Starts a program with posix_spawnp and talks to it through pipes or a pseudo-terminal. What is
 * read collects in one buffer that the read methods share, so text left over by one call is found
 * first by the next. Waiting closes our ends before it collects the exit status, so all reading
 * and writing must come before it. Destruction goes the same way, after a SIGTERM.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

extern char** environ;

namespace quillo::player::testing {
namespace {

// The pointers lead into the strings of `arguments`, which must outlive the result unchanged; the
// closing null is how the spawned program's argument list ends.
std::vector<char*> argv(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    for (const auto& argument : arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// A pseudo-terminal of 200 columns: the child's end in ends[0], ours in ends[1] (as pipe2 gives them).
bool openTerminal(int ends[2]) {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process
    // itself.
    const int ours = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ours < 0 || ::grantpt(ours) != 0 || ::unlockpt(ours) != 0) return false;
    const char* name = ::ptsname(ours);
    const int theirs = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (theirs < 0) return false;
    const winsize size{24, 200, 0, 0};
    ::ioctl(theirs, TIOCSWINSZ, &size);
    ends[0] = theirs;
    ends[1] = ours;
    return true;
}

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments, Pipes pipes,
                                                const std::filesystem::path& errorFile) {
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    if (pipes == Pipes::inputAndOutput && (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0))
        return std::nullopt;
    if (pipes == Pipes::terminal) {
        if (!openTerminal(toChild)) return std::nullopt;
        // Input and output share the terminal, but each gets a descriptor of its own, so
        // closePipes() and the closes below can treat them like two pipes and close each number
        // once.
        fromChild[0] = ::fcntl(toChild[1], F_DUPFD_CLOEXEC, 0);
        fromChild[1] = ::fcntl(toChild[0], F_DUPFD_CLOEXEC, 0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipes != Pipes::none) {
        // The copies at 0 and 1 survive the exec, while the originals, opened close-on-exec,
        // vanish from the child.
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    if (!errorFile.empty()) posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    auto pointers = argv(arguments);
    const int spawned = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copies of the child's ends must go: while we held the writing end, reading would never
    // reach the end of the output after the child exits.
    if (pipes != Pipes::none) {
        ::close(toChild[0]);
        ::close(fromChild[1]);
    }
    // Built before the result is checked, so that after a failed spawn its destructor closes our
    // two ends; the pid of -1 then leaves nothing to signal.
    ChildProcess child(spawned == 0 ? pid : -1, toChild[1], fromChild[0]);
    if (spawned != 0) return std::nullopt;
    return child;
}

// The source is left with -1 everywhere, so its destructor does nothing. Without that, returning
// from start() would end the child just started.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)), buffered_(std::move(other.buffered_)) {}

ChildProcess::~ChildProcess() { terminate(); }

bool ChildProcess::writeLine(const std::string& line) { return write(line + "\n"); }

bool ChildProcess::write(const std::string& bytes) {
    size_t written = 0;
    while (input_ >= 0 && written < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from `written`; an
        // interrupted call is simply repeated.
        const ssize_t result = ::write(input_, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return false;
        written += static_cast<size_t>(result);
    }
    return input_ >= 0;
}

// The deadline covers the whole call, not each read. With "a\nb" buffered it returns "a" at once
// and keeps "b"; a last line without a newline is not returned but stays buffered, where readFor()
// can fetch it.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        if (!readMore(deadline)) return std::nullopt;
    }
}

std::optional<std::string> ChildProcess::readUntil(const std::string& text, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (auto at = buffered_.find(text); at != std::string::npos) {
            std::string read = buffered_.substr(0, at + text.size());
            buffered_.erase(0, at + text.size());
            return read;
        }
        if (!readMore(deadline)) return std::nullopt;
    }
}

std::string ChildProcess::readFor(std::chrono::milliseconds span) {
    const auto deadline = std::chrono::steady_clock::now() + span;
    // Stops early when the output ends, and hands over whatever is buffered either way.
    while (std::chrono::steady_clock::now() < deadline) {
        if (!readMore(deadline)) break;
    }
    return std::exchange(buffered_, {});
}

bool ChildProcess::readMore(std::chrono::steady_clock::time_point deadline) {
    // Rounded down to whole milliseconds, so less than one left counts as time over.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{output_, POLLIN, 0};
    if (output_ < 0 || left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    const ssize_t count = ::read(output_, chunk, sizeof chunk);
    if (count <= 0) return false;
    buffered_.append(chunk, static_cast<size_t>(count));
    return true;
}

int ChildProcess::wait() {
    // Closed first so that a child reading its input to the end sees that end and can exit,
    // instead of both sides waiting for each other.
    closePipes();
    int status = 0;
    if (pid_ <= 0) return -1;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Forgotten once collected, since the system may give the number to another process; a later
    // terminate() or the destructor then signals nobody.
    pid_ = -1;
    return exitCodeOf(status);
}

void ChildProcess::terminate() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    wait();
}

void ChildProcess::closePipes() {
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
    input_ = output_ = -1;
}

int runProgram(const std::vector<std::string>& arguments) {
    auto child = ChildProcess::start(arguments);
    return child ? child->wait() : -1;
}

}  // namespace quillo::player::testing
