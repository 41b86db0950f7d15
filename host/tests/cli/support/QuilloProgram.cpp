#include "QuilloProgram.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& argument) {
    std::string result = "'";
    for (char c : argument) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

QuilloProgram QuilloProgram::run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                 Greetings greetings) {
    const fs::path directory = fs::temp_directory_path() / ("quillo-program-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    const fs::path out = directory / "out", err = directory / "err";
    std::string command;
    for (const auto& entry : environment) command += quoted(entry) + " ";
    command = (command.empty() ? "" : "env " + command) + quoted(QUILLO_EXECUTABLE) +
              (greetings == Greetings::off ? " --no-greetings" : "");
    for (const auto& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
    const int status = std::system(command.c_str());
    QuilloProgram result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(out), readAll(err)};
    fs::remove_all(directory);
    return result;
}
