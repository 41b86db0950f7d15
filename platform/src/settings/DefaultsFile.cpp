#include "DefaultsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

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

std::optional<std::string> writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return systemError("cannot write the new file");
        done += static_cast<size_t>(put);
    }
    return std::nullopt;
}

DefaultsFileContent unreadable(std::string problem) {
    DefaultsFileContent content;
    content.readable = false;
    content.problem = std::move(problem);
    return content;
}

// The file that a write replaces: a symbolic link's target, so the link stays.
std::filesystem::path writeTarget(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const auto target = std::filesystem::weakly_canonical(path, error);
        if (!error) return target;
    }
    return path;
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
    const std::filesystem::path target = writeTarget(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make the folder " + folder.string() + ": " + error.message();

    std::string name = (folder / (target.filename().string() + ".XXXXXX")).string();
    std::vector<char> temporary(name.begin(), name.end());
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return systemError(("cannot make a file in " + folder.string()).c_str());

    struct stat old {};
    ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::optional<std::string> problem = writeAll(fd, text);
    if (!problem && ::fsync(fd) != 0) problem = systemError("cannot sync the new file");
    if (::close(fd) != 0 && !problem) problem = systemError("cannot close the new file");
    if (!problem && ::rename(temporary.data(), target.c_str()) != 0) problem = systemError("cannot replace it");
    if (problem) {
        ::unlink(temporary.data());
        return problem;
    }
    syncFolder(folder);
    return std::nullopt;
}

}  // namespace platform
