#pragma once

#include <optional>
#include <string>

namespace platform {

// An exclusive lock held across a read, change and write of a file, so that programs writing
// the same file take turns and none loses what another wrote. The lock is on NAME.lock beside
// the file (where its links end), made when missing and left there: removing it would let two
// programs lock two different files. Released when destroyed.
class FileLock {
public:
    // Waits for the lock (at most maxWaitSeconds); none, with the reason in `problem`, when
    // it cannot be had, or when a file that is not a regular one is at the path (it is never
    // written, so there is nothing to lock).
    static std::optional<FileLock> beside(const std::string& path, std::string& problem);

    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Long enough for any write of the file; a program stopped while it holds the lock is not
    // waited for longer.
    static constexpr int maxWaitSeconds = 10;

private:
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace platform
