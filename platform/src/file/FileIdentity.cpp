/*
 * Reduces a stat result to device, inode, size and nanosecond modification time, so that two looks
 * at a file can be compared for a change.
 */
#include "platform/file/FileIdentity.h"

namespace platform {

FileIdentity FileIdentity::of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace platform
