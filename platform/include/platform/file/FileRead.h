#pragma once

#include "platform/file/FileIdentity.h"

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Which files a read takes.
enum class FileKinds {
    regular,  // regular files only (a link to one included); a FIFO or device is refused unread
    any,      // also FIFOs and devices, read only as far as they can be without waiting
};

// What a file held when it was read.
struct FileContent {
    std::string bytes;
    FileIdentity identity;  // the file as it was opened, before it was read
    bool regular = true;    // false for a FIFO, device or socket: such a file is never replaced
};

// What a read gave: the content, or why there is none.
struct FileRead {
    std::optional<FileContent> content;
    bool missing = false;  // nothing is at the path (`problem` says so too)
    std::string problem;   // "cannot open PATH: ...", "cannot read PATH: ..."
};

// Reads the file at the path to its end. The open never waits (not for a FIFO's writer, nor
// does a terminal become the controlling one), a folder is refused, and more than `limit`
// bytes are refused rather than read on: /dev/zero ends as "larger than" the limit.
FileRead readFile(const std::string& path, size_t limit, FileKinds kinds);

// The same for a descriptor that is open already (standard input: `name` says so in a
// problem), waiting for its bytes as long as they take to come.
FileRead readDescriptor(int descriptor, const std::string& name, size_t limit);

}  // namespace platform
