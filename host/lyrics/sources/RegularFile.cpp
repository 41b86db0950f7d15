#include "lyrics/sources/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quillo::lyrics {

RegularFile::RegularFile(std::filesystem::path path, int descriptor, bool missing, std::string error)
    : path_(std::move(path)), descriptor_(descriptor), missing_(missing), error_(std::move(error)) {}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      missing_(other.missing_),
      error_(std::move(other.error_)) {}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

RegularFile RegularFile::open(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return RegularFile(path, -1, true, "");
        return RegularFile(path, -1, false, "cannot open " + path.string() + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return RegularFile(path, -1, false, path.string() + " is not a regular file");
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return RegularFile(path, descriptor, false, "");
}

std::optional<std::string> RegularFile::readAll(size_t limit) {
    std::string bytes;
    char chunk[1 << 16];
    while (true) {
        const ssize_t got = ::read(descriptor_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error_ = "cannot read " + path_.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<size_t>(got) > limit) {
            error_ = path_.string() + " is larger than " + std::to_string(limit / 1024) + " KiB";
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace quillo::lyrics
