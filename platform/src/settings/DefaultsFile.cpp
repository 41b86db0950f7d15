#include "DefaultsFile.h"

#include "platform/file/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

std::optional<std::string> readAll(int fd, std::string& text) {
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return std::nullopt;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return systemError("cannot read it");
        text.append(buffer, static_cast<size_t>(got));
    }
}

DefaultsFileContent unreadable(std::string problem) {
    DefaultsFileContent content;
    content.readable = false;
    content.problem = std::move(problem);
    return content;
}

// Settings are a few levels deep. Copying and writing a value recurse once per level, so a
// file nested deeper is refused rather than let overflow the stack.
constexpr int maxDefaultsDepth = 64;

}  // namespace

DefaultsFileContent readDefaultsFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return {};
    if (fd < 0) return unreadable(systemError("cannot open it"));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return unreadable("it is a folder, not a file");
    }
    std::string text;
    const auto readProblem = readAll(fd, text);
    ::close(fd);
    if (readProblem) return unreadable(*readProblem);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};

    DefaultsFileContent content;
    bool tooDeep = false;
    const auto refuseDeepValues = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        tooDeep = tooDeep || depth > maxDefaultsDepth;
        return !tooDeep;
    };
    try {
        content.object = nlohmann::json::parse(text, refuseDeepValues);
    } catch (const nlohmann::json::exception& error) {  // also a number beyond double's range
        return unreadable(std::string("not valid JSON (") + error.what() + ")");
    }
    if (tooDeep) return unreadable("nested deeper than " + std::to_string(maxDefaultsDepth) + " levels");
    if (!content.object.is_object()) return unreadable("not a JSON object of keys and values");
    return content;
}

std::optional<std::string> writeDefaultsFile(const std::string& path, const nlohmann::json& object) {
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return replaceFile(path, text, WhenMissing::create);
}

}  // namespace platform
