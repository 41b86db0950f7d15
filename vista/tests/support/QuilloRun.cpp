/*
 * Runs the command line inside the test process, with the program name and plug-in directory put
 * before the caller's arguments and both standard streams diverted into buffers while it runs.
 */
#include "QuilloRun.h"

#include "cli/QuilloCommand.h"

#include <iostream>
#include <sstream>

namespace {

// Points the stream at a buffer of its own until destroyed.
class Caught {
public:
    explicit Caught(std::ostream& stream) : stream_(stream), previous_(stream.rdbuf(buffer_.rdbuf())) {}
    ~Caught() { stream_.rdbuf(previous_); }
    Caught(const Caught&) = delete;
    Caught& operator=(const Caught&) = delete;
    std::string text() const { return buffer_.str(); }

private:
    std::ostream& stream_;
    // Declared before previous_, whose initialiser already hands this buffer to the stream.
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

}  // namespace

QuilloRun QuilloRun::run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"quillo", "--plugins", VISTA_PLUGIN_DIRECTORY});
    std::vector<char*> argv;
    // Taken only after the insert above, which moves the strings; argv borrows their storage.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    QuilloRun result;
    const Caught out(std::cout);
    const Caught err(std::cerr);
    result.exitCode = quillo::cli::run(static_cast<int>(arguments.size()), argv.data());
    result.out = out.text();
    result.err = err.text();
    return result;
}
