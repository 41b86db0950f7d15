/*
 * Takes the file's size once at construction and checks each read against it; if fstat fails the
 * size stays 0.
 */
#include "fetch/tags/FileBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillo::fetch {

FileBytes::FileBytes(int descriptor) : descriptor_(descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0) size_ = static_cast<uint64_t>(status.st_size);
}

std::optional<std::string> FileBytes::at(uint64_t offset, size_t length) const {
    // Subtracting instead of adding offset and length keeps a huge length from wrapping past the
    // check.
    if (offset > size_ || length > size_ - offset) return std::nullopt;
    std::string bytes(length, '\0');
    for (size_t got = 0; got < length;) {
        const ssize_t read = ::pread(descriptor_, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) continue;
        // Zero means the file has become shorter since its size was taken.
        if (read <= 0) return std::nullopt;
        got += static_cast<size_t>(read);
    }
    return bytes;
}

}  // namespace quillo::fetch
