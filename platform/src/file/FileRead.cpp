/*
 * Reads a path or an already open descriptor into memory, up to a byte limit, and returns either
 * the content or a problem text. Both entry points take the file's status from the open descriptor
 * and then share readOpen. They differ in patience: readFile stops when a descriptor has nothing
 * yet, while readDescriptor waits for more.
 */
#include "platform/file/FileRead.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::string withReason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Rounds down to whole units: 65536 gives "64 KiB" and 1572864 (1.5 MiB) gives "1 MiB".
std::string sizeText(size_t bytes) {
    if (bytes >= (size_t{1} << 20)) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes >> 10) + " KiB";
}

FileRead refused(std::string problem) {
    FileRead read;
    read.problem = std::move(problem);
    return read;
}

// What a file that is not a regular one is, for a message; empty for a regular file.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return S_ISREG(mode) ? "" : "of another kind";
}

enum class WhenNothingYet { stop, wait };

// Reads the descriptor to its end, at most `limit` bytes. A descriptor that has nothing yet
// (EAGAIN) either ends the read there or is waited for.
FileRead readOpen(int descriptor, const std::string& name, size_t limit, const struct stat& status,
                  WhenNothingYet whenNothingYet) {
    // The identity comes from the status taken before the first read, so a later comparison also
    // notices a write made while reading.
    FileContent content{{}, FileIdentity::of(status), S_ISREG(status.st_mode)};
    if (content.regular && status.st_size > 0) content.bytes.reserve(static_cast<size_t>(status.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (whenNothingYet == WhenNothingYet::stop) break;
            // Waits without a time limit. The result of poll is not needed, because the next read
            // reports data, end or error itself.
            struct pollfd ready {descriptor, POLLIN, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        if (got < 0) return refused(withReason("cannot read " + name, errno));
        // Checked before appending, so the content stays within the limit even if the file grows
        // or its status gives no useful size. With a limit of 100000, chunks of 65536 and 40000
        // bytes are refused at the second; exactly 100000 bytes pass.
        if (content.bytes.size() + static_cast<size_t>(got) > limit) {
            return refused("cannot read " + name + ": it is larger than " + sizeText(limit));
        }
        content.bytes.append(chunk, static_cast<size_t>(got));
    }
    return FileRead{std::move(content), false, {}};
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

FileRead readFile(const std::string& path, size_t limit, FileKinds kinds) {
    // O_NONBLOCK lets a FIFO without a writer open at once instead of hanging, and O_NOCTTY keeps
    // a terminal from becoming the process's controlling one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        FileRead read = refused(withReason("cannot open " + path, errno));
        read.missing = errno == ENOENT || errno == ENOTDIR;
        return read;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return refused(withReason("cannot read " + path, errno));
    const std::string kind = kindOf(status.st_mode);
    // A folder is refused whatever kinds the caller allows, as it has no bytes to read.
    if (S_ISDIR(status.st_mode) || (!kind.empty() && kinds == FileKinds::regular)) {
        return refused("cannot read " + path + ": it is " + kind + ", not a regular file");
    }
    // Spares reading a file already known to be too large; other kinds are measured only as they
    // are read.
    if (S_ISREG(status.st_mode) && static_cast<uintmax_t>(status.st_size) > limit) {
        return refused("cannot read " + path + ": it is larger than " + sizeText(limit));
    }
    return readOpen(file.get(), path, limit, status, WhenNothingYet::stop);
}

// The descriptor is borrowed: it stays open, and its read position has moved on.
FileRead readDescriptor(int descriptor, const std::string& name, size_t limit) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return refused(withReason("cannot read " + name, errno));
    return readOpen(descriptor, name, limit, status, WhenNothingYet::wait);
}

}  // namespace platform
