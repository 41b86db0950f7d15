/*
 * Makes a private copy of a file in the same folder and later renames it over the original. make()
 * opens the folder and the original, creates the copy under an unused name and fills it; the
 * caller then changes it through copy(), and commit() sets its attributes, flushes it and renames
 * it. File names are looked up relative to the open folder descriptor, so both names stay in one
 * folder even if its path changes. The original's status taken on opening is the reference for the
 * later checks and for the attributes given to the copy.
 */
#include "fetch/tags/SiblingCopy.h"

#include "platform/file/FileReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quillo::fetch {
namespace {

std::string withReason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Why a file of this status is not to be replaced, if it is not.
std::optional<std::string> refusal(const std::string& shown, const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return shown + " is not a regular file";
    // A rename replaces one directory entry, so the other names would go on pointing at the old
    // content.
    if (status.st_nlink > 1) {
        return shown + " has " + std::to_string(status.st_nlink) +
               " names (hard links): replacing it would leave the others without the lyrics";
    }
    // No write bit for owner, group or others. A rename needs write permission on the folder, not
    // on the file, so it would not stop at this by itself.
    if ((status.st_mode & 0222) == 0) return shown + " is read-only";
    return std::nullopt;
}

}  // namespace

// The unlink goes through folder_, which must therefore be closed last. copyName_ is set only
// after this object created the file, so a foreign file of that name is not removed; after a
// commit the name no longer exists.
SiblingCopy::~SiblingCopy() {
    if (copy_ >= 0) ::close(copy_);
    if (!copyName_.empty() && !committed_) ::unlinkat(folder_, copyName_.c_str(), 0);
    if (original_ >= 0) ::close(original_);
    if (folder_ >= 0) ::close(folder_);
}

std::optional<std::string> SiblingCopy::make(const std::filesystem::path& file) {
    const std::filesystem::path target = platform::writeTarget(file.string());
    if (auto problem = open(target)) return problem;
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts && copy_ < 0; ++attempt) {
        const std::string name = platform::hiddenNameBeside(name_);
        // O_EXCL makes the call fail if the name is taken instead of opening that file. Mode 0600
        // keeps the content from other users until commit() sets the real mode.
        copy_ = ::openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (copy_ >= 0) copyName_ = name;
        // Only a taken name is worth another try; other errors would come again with a new name.
        if (copy_ < 0 && errno != EEXIST) break;
    }
    if (copy_ < 0) return withReason("cannot make a copy in " + folderPath_.string());
    return duplicate();
}

std::optional<std::string> SiblingCopy::open(const std::filesystem::path& target) {
    folderPath_ = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    name_ = target.filename().string();
    folder_ = ::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return withReason("cannot open the folder " + folderPath_.string());
    // Never blocks on a FIFO; the status checked is the one of the file opened.
    original_ = ::openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (original_ < 0) return withReason("cannot open " + shown(name_));
    if (::fstat(original_, &status_) != 0) return withReason("cannot read " + shown(name_));
    return refusal(shown(name_), status_);
}

std::optional<std::string> SiblingCopy::duplicate() {
    std::vector<char> buffer(1 << 18);
    for (off_t at = 0;;) {
        // Reads and writes at explicit positions, so neither descriptor's file offset moves.
        const ssize_t got = ::pread(original_, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return withReason("cannot read " + shown(name_));
        if (got == 0) break;
        // A write may take fewer bytes than asked; the rest follows from where it stopped.
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::pwrite(copy_, buffer.data() + put, static_cast<size_t>(got - put), at + put);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) return withReason("cannot copy " + shown(name_));
            put += wrote;
        }
        at += got;
    }
    // A change during the copying could have left a mix of old and new content in the copy.
    return stillTheOriginal();
}

// The order matters: attributes and content are flushed before the rename, so that the new name
// does not reach the disk ahead of its data, and the original is checked as late as possible.
std::optional<std::string> SiblingCopy::commit() {
    if (auto problem = keepOriginalsLook()) return problem;
    if (::fsync(copy_) != 0) return withReason("cannot flush " + shown(copyName_));
    if (auto problem = stillTheOriginal()) return problem;
    if (::renameat(folder_, copyName_.c_str(), folder_, name_.c_str()) != 0) {
        return withReason("cannot rename " + shown(copyName_) + " to " + shown(name_));
    }
    committed_ = true;
    ::fsync(folder_);  // makes the rename durable; the file is replaced already
    return std::nullopt;
}

std::optional<std::string> SiblingCopy::keepOriginalsLook() {
    if (::fchmod(copy_, status_.st_mode & 07777) != 0) return withReason("cannot set the mode of " + shown(copyName_));
    (void)!::fchown(copy_, status_.st_uid, status_.st_gid);  // only permitted to some; the mode is what matters
    // Set after the tags were written, since each write to the copy renews its modification time.
    const struct timespec times[2] = {status_.st_atim, status_.st_mtim};
    if (::utimensat(folder_, copyName_.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        return withReason("cannot set the times of " + shown(copyName_));
    }
    return std::nullopt;
}

// Looks the name up afresh, because original_ would still show the old file after another program
// put a new one in its place.
std::optional<std::string> SiblingCopy::stillTheOriginal() const {
    struct stat now {};
    if (::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return shown(name_) + " was removed meanwhile";
    if (!(platform::FileIdentity::of(now) == platform::FileIdentity::of(status_))) {
        return shown(name_) + " was changed by another program meanwhile";
    }
    return std::nullopt;
}

std::string SiblingCopy::shown(const std::string& name) const { return (folderPath_ / name).string(); }

}  // namespace quillo::fetch
