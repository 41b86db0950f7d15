#include "platform/file/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string withReason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The file a write replaces: the path, or the file its chain of symbolic links ends at (which
// may be missing yet). A loop of links is left to the write to refuse.
fs::path writeTarget(const std::string& path) {
    constexpr int maxLinks = 40;  // as many as the system follows
    fs::path target = path;
    std::error_code error;
    for (int followed = 0; followed < maxLinks && fs::is_symlink(target, error); ++followed) {
        const fs::path next = fs::read_symlink(target, error);
        if (error) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.lexically_normal();
}

// Makes the rename itself durable; the file is already replaced, so a failure here is moot.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new file beside the one it replaces. Until commit() succeeds it is removed again, so the
// old file is never touched by a failure.
class ReplacementFile {
public:
    explicit ReplacementFile(fs::path target) : target_(std::move(target)) {}
    ~ReplacementFile() {
        if (file_ >= 0) ::close(file_);
        if (created_ && !committed_) ::unlink(path_.c_str());
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    std::optional<std::string> create() {
        path_ = (folder() / ("." + target_.filename().string() + ".XXXXXX")).string();
        file_ = ::mkostemp(path_.data(), O_CLOEXEC);
        created_ = file_ >= 0;
        if (!created_) return withReason("cannot create a temporary file in " + folder().string());
        return std::nullopt;
    }

    std::optional<std::string> write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t wrote = ::write(file_, bytes.data(), bytes.size());
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) return withReason("cannot write " + path_);
            bytes.remove_prefix(static_cast<size_t>(wrote));
        }
        return std::nullopt;
    }

    // Takes over the old file's mode and owner (or 0644 when there was none), flushes the bytes
    // to disk and renames the new file over the old one.
    std::optional<std::string> commit(const std::optional<struct stat>& old) {
        if (::fchmod(file_, old ? (old->st_mode & 07777) : 0644) != 0) {
            return withReason("cannot set the permissions of " + path_);
        }
        if (old) (void)!::fchown(file_, old->st_uid, old->st_gid);  // only permitted to some; the mode is what matters
        if (::fsync(file_) != 0) return withReason("cannot flush " + path_);
        if (::close(std::exchange(file_, -1)) != 0) return withReason("cannot write " + path_);
        if (::rename(path_.c_str(), target_.c_str()) != 0) {
            return withReason("cannot rename " + path_ + " to " + target_.string());
        }
        committed_ = true;
        syncFolder(folder());
        return std::nullopt;
    }

private:
    fs::path folder() const { return target_.has_parent_path() ? target_.parent_path() : fs::path("."); }

    fs::path target_;
    std::string path_;
    int file_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

// What is there now: the old file's status when there is one (none when it is missing and may
// be made), or why it may not be replaced.
std::optional<std::string> inspect(const std::string& path, const fs::path& target, WhenMissing whenMissing,
                                   std::optional<struct stat>& old) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return path + " is not a regular file";
        old = info;
        return std::nullopt;
    }
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (!missing || whenMissing == WhenMissing::refuse) return withReason("cannot find " + path);
    std::error_code error;
    const fs::path folder = target.parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) return "cannot make the folder " + folder.string() + ": " + error.message();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes, WhenMissing whenMissing) {
    const fs::path target = writeTarget(path);
    std::optional<struct stat> old;
    if (auto problem = inspect(path, target, whenMissing, old)) return problem;
    ReplacementFile replacement(target);
    if (auto problem = replacement.create()) return problem;
    if (auto problem = replacement.write(bytes)) return problem;
    return replacement.commit(old);
}

}  // namespace platform
