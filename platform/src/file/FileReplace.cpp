/*
 * Replaces or creates whole files by writing the bytes to a hidden file in the same folder and
 * renaming that over the target. A full-path write first resolves links and inspects what is
 * there; writes into a given folder only check the name. Both paths then meet in one routine that
 * creates, writes and commits in that order. Errors travel as optional strings, where an empty
 * optional means success. The hidden names have a fixed shape, so that they can be recognised
 * later and traced to the name they stand for.
 */
#include "platform/file/FileReplace.h"

#include "platform/system/SignalHold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it has to come straight after the failed call, before anything else can
// overwrite it.
std::string withReason(const std::string& what) { return what + ": " + std::strerror(errno); }

// An open folder: files are made and renamed in it by name, without following any link.
class Folder {
public:
    explicit Folder(const fs::path& path)
        : path_(path), descriptor_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    int descriptor_;
};

// Both making and recognising hidden names use this alphabet and the length below, so a change
// here also changes which leftover files are recognised.
constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t suffixLength = 6;

// A new file beside the one it replaces. Until commit() succeeds it is removed again, so the
// old file is never touched by a failure.
class ReplacementFile {
public:
    // Keeps a reference to the folder, which must therefore outlive this object: the destructor
    // still unlinks through its descriptor.
    ReplacementFile(const Folder& folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    ~ReplacementFile() {
        if (file_ >= 0) ::close(file_);
        if (!temporary_.empty() && !committed_) ::unlinkat(folder_.descriptor(), temporary_.c_str(), 0);
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    std::optional<std::string> create() {
        constexpr int attempts = 100;
        // Only a name that is already taken leads to another try with a new suffix; any other
        // error ends the loop at once.
        for (int attempt = 0; attempt < attempts && file_ < 0; ++attempt) {
            const std::string name = hiddenNameBeside(name_);
            // O_EXCL makes the open fail on an existing entry, links included, instead of reusing
            // it. Mode 0600 keeps the bytes private to the owner until commit() sets the final
            // mode.
            file_ = ::openat(folder_.descriptor(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            // Set only once the file is ours, so the destructor cannot unlink an entry that
            // somebody else made.
            if (file_ >= 0) temporary_ = name;
            if (file_ < 0 && errno != EEXIST) break;
        }
        if (file_ < 0) return withReason("cannot create a temporary file in " + folder_.path().string());
        return std::nullopt;
    }

    std::optional<std::string> write(std::string_view bytes) {
        // One call may take fewer bytes than offered: if 4 of 10 are written, the next round
        // offers the remaining 6. Empty input leaves an empty file.
        while (!bytes.empty()) {
            const ssize_t wrote = ::write(file_, bytes.data(), bytes.size());
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) return withReason("cannot write " + shown(temporary_));
            bytes.remove_prefix(static_cast<size_t>(wrote));
        }
        return std::nullopt;
    }

    // Takes over the old file's mode and owner (or 0644 when there was none), flushes the bytes
    // to disk and renames the new file over the old one, once it is sure that is still the one
    // read (given `asRead`).
    std::optional<std::string> commit(const std::optional<struct stat>& old, const std::optional<FileIdentity>& asRead,
                                      bool replacing = true) {
        // The mask drops the file type and keeps the permission and special bits: 0100640 becomes
        // 0640. Unlike the mode given at creation, this one is not reduced by the umask.
        if (::fchmod(file_, old ? (old->st_mode & 07777) : 0644) != 0) {
            return withReason("cannot set the permissions of " + shown(temporary_));
        }
        if (old) (void)!::fchown(file_, old->st_uid, old->st_gid);  // only permitted to some; the mode is what matters
        // Has to precede the rename, or a crash could leave the final name pointing at data that
        // never reached the disk.
        if (::fsync(file_) != 0) return withReason("cannot flush " + shown(temporary_));
        // The member becomes -1 before the result is known, so the destructor does not close the
        // descriptor a second time even when close reports an error.
        if (::close(std::exchange(file_, -1)) != 0) return withReason("cannot write " + shown(temporary_));
        // Checked after the slow write and flush, which leaves little time between this look and
        // the rename.
        if (asRead) {
            if (auto problem = changedSince(*asRead)) return problem;
        }
        // With RENAME_NOREPLACE the kernel tests for an existing entry and renames in one step,
        // failing with EEXIST; a separate test beforehand would leave a gap.
        const unsigned flags = replacing ? 0 : RENAME_NOREPLACE;
        if (::renameat2(folder_.descriptor(), temporary_.c_str(), folder_.descriptor(), name_.c_str(), flags) != 0) {
            if (errno == EEXIST) return shown(name_) + " is there already";
            return withReason("cannot rename " + shown(temporary_) + " to " + shown(name_));
        }
        // The temporary name is gone from here on, and the destructor must not try to unlink it.
        committed_ = true;
        ::fsync(folder_.descriptor());  // makes the rename durable; the file is replaced already
        return std::nullopt;
    }

private:
    std::string shown(const std::string& name) const { return (folder_.path() / name).string(); }

    std::optional<std::string> changedSince(const FileIdentity& asRead) const {
        struct stat now {};
        if (::fstatat(folder_.descriptor(), name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
            return shown(name_) + " was removed after it was read";
        }
        if (!(FileIdentity::of(now) == asRead)) return shown(name_) + " was changed by another program after it was read";
        return std::nullopt;
    }

    const Folder& folder_;
    std::string name_;
    std::string temporary_;
    int file_ = -1;
    bool committed_ = false;
};

// Why the existing file at the path may not be replaced, if it may not.
std::optional<std::string> refusal(const std::string& path, const fs::path& target, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return path + " is not a regular file, and only regular files are written";
    if (info.st_nlink > 1) {
        return path + " has " + std::to_string(info.st_nlink) +
               " names (hard links): replacing it would leave the others with the old text";
    }
    // The rename needs write permission on the folder only, so a read-only file has to be refused
    // here. The mode bits are tested as well because a privileged user passes the access check
    // even on a file with mode 0444.
    const bool writable = (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
    if (!writable) return path + " is read-only";
    return std::nullopt;
}

// What is there now: the old file's status when there is one (none when it is missing and may
// be made), or why it may not be replaced.
std::optional<std::string> inspect(const std::string& path, const fs::path& target, WhenMissing whenMissing,
                                   std::optional<struct stat>& old) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (auto problem = refusal(path, target, info)) return problem;
        old = info;
        return std::nullopt;
    }
    // ENOTDIR means that part of the path is something other than a folder; making the folders
    // below then fails and gives the message.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (!missing || whenMissing == WhenMissing::refuse) return withReason("cannot find " + path);
    std::error_code error;
    const fs::path folder = target.parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) return "cannot make the folder " + folder.string() + ": " + error.message();
    return std::nullopt;
}

// The locals are destroyed in reverse order: the replacement removes its hidden file first, then
// the folder closes, then the signal hold ends. Their declarations must keep this order.
std::optional<std::string> writeInto(const fs::path& folderPath, const std::string& name, std::string_view bytes,
                                     const std::optional<struct stat>& old, const std::optional<FileIdentity>& asRead,
                                     bool replacing = true) {
    const SignalHold hold;  // outlives the hidden file
    const Folder folder(folderPath);
    if (!folder.isOpen()) return withReason("cannot open the folder " + folderPath.string());
    ReplacementFile replacement(folder, name);
    if (auto problem = replacement.create()) return problem;
    if (auto problem = replacement.write(bytes)) return problem;
    return replacement.commit(old, asRead, replacing);
}

// A slash would lead out of the given folder, and the dot names mean folders themselves.
std::optional<std::string> refusedName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return "cannot write \"" + name + "\": not a file name";
    }
    return std::nullopt;
}

}  // namespace

// For "notes.txt" this gives a name like ".notes.txt.aB3xZ9". A long name is cut to
// replacedNameBytes, so the result stays bounded.
std::string hiddenNameBeside(const std::string& name) {
    std::random_device random;
    std::string suffix(suffixLength, ' ');
    for (char& c : suffix) c = letters[random() % letters.size()];
    return "." + name.substr(0, replacedNameBytes) + "." + suffix;
}

// The reverse of hiddenNameBeside: ".notes.txt.aB3xZ9" has 17 bytes, 8 of them around the name,
// which leaves the 9 of "notes.txt". A name that was cut comes back cut. The result is a view into
// the argument.
std::optional<std::string_view> replacedNameOf(std::string_view hiddenName) {
    constexpr size_t around = 2 + suffixLength;  // the dots and the suffix
    if (hiddenName.size() <= around || hiddenName.size() > around + replacedNameBytes || hiddenName[0] != '.') {
        return std::nullopt;
    }
    const std::string_view suffix = hiddenName.substr(hiddenName.size() - suffixLength);
    if (hiddenName[hiddenName.size() - suffixLength - 1] != '.' || suffix.find_first_not_of(letters) != std::string_view::npos) {
        return std::nullopt;
    }
    return hiddenName.substr(1, hiddenName.size() - around);
}

// Follows links at the end of the path, so that the file they lead to is replaced and the links
// stay.
fs::path writeTarget(const std::string& path) {
    constexpr int maxLinks = 40;  // as many as the system follows; a loop is left to the write to refuse
    fs::path target = path;
    std::error_code error;
    for (int followed = 0; followed < maxLinks && fs::is_symlink(target, error); ++followed) {
        const fs::path next = fs::read_symlink(target, error);
        if (error) break;
        // A relative link counts from the folder that holds it: "/a/link" pointing to "b/c" leads
        // to "/a/b/c".
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.lexically_normal();
}

std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes, WhenMissing whenMissing,
                                       const std::optional<FileIdentity>& asRead) {
    const fs::path target = writeTarget(path);
    std::optional<struct stat> old;
    if (auto problem = inspect(path, target, whenMissing, old)) return problem;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return writeInto(folder, target.filename().string(), bytes, old, asRead);
}

// Passes no old status and no identity, so the file gets mode 0644 and replaces whatever file has
// the name, without a check for changes.
std::optional<std::string> replaceFileIn(const fs::path& folder, const std::string& name, std::string_view bytes) {
    if (auto problem = refusedName(name)) return problem;
    return writeInto(folder, name, bytes, std::nullopt, std::nullopt);
}

std::optional<std::string> createFileIn(const fs::path& folder, const std::string& name, std::string_view bytes) {
    if (auto problem = refusedName(name)) return problem;
    return writeInto(folder, name, bytes, std::nullopt, std::nullopt, false);
}

}  // namespace platform
