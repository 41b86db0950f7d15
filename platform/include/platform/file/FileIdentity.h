#pragma once

#include <sys/stat.h>

namespace platform {

// Which file a path named when it was read, and how it was then: a rewrite compares it with
// the file there now, so that an edit made meanwhile (a line appended, the file saved anew by
// another program) is never overwritten.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};

    static FileIdentity of(const struct stat& status);
    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

}  // namespace platform
