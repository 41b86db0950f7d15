#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillo::player::testing {

// A program started for a test, with pipes to its standard input and output when asked for;
// its standard error goes to the test's, or into a file. Ended by its process id when destroyed.
class ChildProcess {
public:
    // What its standard input and output are: /dev/null, pipes, or a pseudo-terminal of 200
    // columns (through which its input and output both go).
    enum class Pipes { none, inputAndOutput, terminal };

    // Starts `arguments[0]` (looked up in PATH) with the rest as its arguments and this
    // process's environment, its standard error into `errorFile` unless that is empty; none when
    // it cannot be started.
    static std::optional<ChildProcess> start(const std::vector<std::string>& arguments, Pipes pipes = Pipes::none,
                                             const std::filesystem::path& errorFile = {});
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // Writes `line` and a newline to its standard input; false when it cannot.
    bool writeLine(const std::string& line);
    // Writes the bytes (keys, for a terminal) to its standard input.
    bool write(const std::string& bytes);
    // Everything it writes from now until `text` (included); none when that does not come
    // within `patience` or its output ends.
    std::optional<std::string> readUntil(const std::string& text,
                                         std::chrono::milliseconds patience = std::chrono::seconds(30));
    // Everything it writes within `span` from now (and what came before, not read yet).
    std::string readFor(std::chrono::milliseconds span);
    // The next line of its standard output without the newline; none at its end, or when
    // nothing came within `patience`.
    std::optional<std::string> readLine(std::chrono::milliseconds patience = std::chrono::seconds(30));
    // Waits for it to end by itself; its exit code, or -1 when a signal ended it.
    int wait();
    // Ends it (SIGTERM) and waits for it.
    void terminate();

private:
    ChildProcess(pid_t pid, int input, int output) : pid_(pid), input_(input), output_(output) {}
    void closePipes();
    bool readMore(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};

// Runs the program to its end with standard input and output to /dev/null; its exit code.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace quillo::player::testing
