#pragma once

#include "platform/file/FileIdentity.h"
#include "platform/system/SignalHold.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace quillo::fetch {

// A copy of a file beside it, under a hidden name (".NAME.XXXXXX"), to be changed and then put
// in the original's place with the original's mode, owner and times. Until then the original
// is only read; the copy is removed unless it was put in place. Signals that would end the
// process wait, in the calling thread, while the copy exists.
class SiblingCopy {
public:
    SiblingCopy() = default;
    ~SiblingCopy();
    SiblingCopy(const SiblingCopy&) = delete;
    SiblingCopy& operator=(const SiblingCopy&) = delete;

    // Copies the file, or the file its links end at: only a regular file with one name that
    // may be written. None when done; else why not, with nothing made.
    std::optional<std::string> make(const std::filesystem::path& file);

    int original() const { return original_; }  // open for reading
    int copy() const { return copy_; }          // open for reading and writing

    // Gives the copy the original's mode, owner, access and modification times, flushes it and
    // renames it over the original, if that is still the file copied. None when done; else why
    // not, with the original as it was.
    std::optional<std::string> commit();

private:
    std::optional<std::string> open(const std::filesystem::path& target);
    std::optional<std::string> duplicate();
    std::optional<std::string> keepOriginalsLook();
    std::optional<std::string> stillTheOriginal() const;
    std::string shown(const std::string& name) const;

    platform::SignalHold hold_;  // outlives the copy
    std::filesystem::path folderPath_;
    std::string name_;
    std::string copyName_;
    int folder_ = -1;
    int original_ = -1;
    int copy_ = -1;
    struct stat status_ {};
    bool committed_ = false;
};

}  // namespace quillo::fetch
