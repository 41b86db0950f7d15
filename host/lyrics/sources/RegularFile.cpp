/*
 * Opens a path without waiting and hands out the descriptor only when it leads to a regular file.
 * A failed open still gives an object, which tells an absent file from one that is there but
 * cannot be used.
 */
#include "lyrics/sources/RegularFile.h"

#include "platform/file/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quillo::lyrics {

RegularFile::RegularFile(std::filesystem::path path, int descriptor, bool missing, std::string error)
    : path_(std::move(path)), descriptor_(descriptor), missing_(missing), error_(std::move(error)) {}

// The -1 left behind keeps the moved-from object from closing a descriptor that now belongs to
// this one.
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
        // ENOTDIR means that a parent in the path is itself a file, so nothing can be at the path
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return RegularFile(path, -1, true, "");
        return RegularFile(path, -1, false, "cannot open " + path.string() + ": " + std::strerror(errno));
    }
    struct stat info {};
    // The check is made on the open descriptor, so it holds for the very file read later, even
    // when the path is replaced meanwhile.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return RegularFile(path, -1, false, path.string() + " is not a regular file");
    }
    // O_NONBLOCK stays: reading a regular file never waits for a writer anyway.
    return RegularFile(path, descriptor, false, "");
}

std::optional<std::string> RegularFile::readAll(size_t limit) {
    platform::FileRead read = platform::readDescriptor(descriptor_, path_.string(), limit);
    if (!read.content) {
        error_ = read.problem;
        return std::nullopt;
    }
    return std::move(read.content->bytes);
}

}  // namespace quillo::lyrics
