/*
 * Serialises writers of one file through an exclusive flock on a separate file beside it. beside()
 * follows the target's links first, so callers who reach one file by different links meet at the
 * same lock. The target itself would not serve: replaceFile renames a new inode over it, and a
 * lock would stay with the old one. The lock is advisory, so it holds back only programs that take
 * it too.
 */
#include "platform/file/FileLock.h"

#include "platform/file/FileReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string withReason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Takes the lock on the open file, trying again until maxWaitSeconds have passed.
bool lockWithin(int descriptor, std::chrono::seconds wait) {
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // The non-blocking try is what allows a time limit. On failure errno is left as flock set
        // it, because beside() picks its message from it.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::optional<FileLock> FileLock::beside(const std::string& path, std::string& problem) {
    const fs::path target = writeTarget(path);
    struct stat info {};
    // A target that does not exist yet passes, since stat fails for it.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        problem = path + " is not a regular file, and only regular files are written";
        return std::nullopt;
    }
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    if (error) {
        problem = "cannot make the folder " + target.parent_path().string() + ": " + error.message();
        return std::nullopt;
    }
    const std::string lockPath = target.string() + ".lock";
    // O_NOFOLLOW refuses a link planted under the lock's name, and O_NONBLOCK keeps a FIFO there
    // from stalling the open before fstat can reject it.
    const int descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        problem = withReason("cannot open the lock file " + lockPath);
        return std::nullopt;
    }
    // From here the descriptor has an owner, so the early returns below close it.
    FileLock lock(descriptor);
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "the lock file " + lockPath + " is not a regular file";
        return std::nullopt;
    }
    if (!lockWithin(descriptor, std::chrono::seconds(maxWaitSeconds))) {
        problem = errno == EWOULDBLOCK ? "another program has held the lock file " + lockPath + " for " +
                                             std::to_string(maxWaitSeconds) + " seconds"
                                       : withReason("cannot lock " + lockPath);
        return std::nullopt;
    }
    return lock;
}

// The source is left with -1, so its destructor closes nothing and the lock is released once.
FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock::~FileLock() {
    if (descriptor_ >= 0) ::close(descriptor_);  // releases the lock
}

}  // namespace platform
