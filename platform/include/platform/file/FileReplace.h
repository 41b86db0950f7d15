#pragma once

#include "platform/file/FileIdentity.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What replacing a file does when there is none yet.
enum class WhenMissing {
    refuse,  // only an existing regular file is replaced
    create,  // the file is made, and its folder with it; its permissions are 0644
};

// Replaces the file at the path with the bytes so that a reader finds the old file or the new
// one whole, never a part: the bytes go to a hidden file beside it (".NAME.XXXXXX"), flushed to
// disk, then renamed over it. A symbolic link's target is replaced, so the link stays (a link
// to nothing yet gets its target made, when asked to create). The new file takes the old one's
// permissions (and its owner, where that is allowed).
// Refused, with nothing written: anything but a regular file (a device, a FIFO, a folder); a
// read-only file; a file with several names (hard links), which a rename would part, leaving
// the other names with the old bytes; and, given `asRead`, a file that is no longer the one
// read then (replaced, or changed since). Signals that would end the process wait until the
// hidden file is renamed or removed (in the calling thread), so none is left behind.
// None when done; else the reason, with the old file untouched and no new file left behind.
std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes, WhenMissing whenMissing,
                                       const std::optional<FileIdentity>& asRead = std::nullopt);

// Writes the bytes as the file `name` in the folder, the same way, as a new file of mode 0644:
// whatever had that name (a symbolic link, another file) is replaced, never written through.
std::optional<std::string> replaceFileIn(const std::filesystem::path& folder, const std::string& name,
                                         std::string_view bytes);

// The same, but only as a new name: when anything has that name already (also one that came
// while the bytes were written), nothing is replaced and the reason says it is there already.
std::optional<std::string> createFileIn(const std::filesystem::path& folder, const std::string& name,
                                        std::string_view bytes);

// A hidden name beside the file `name` that is new at each call (".NAME.XXXXXX", short enough
// for any name): where its replacement is made before the rename.
std::string hiddenNameBeside(const std::string& name);

// The bytes of a name that its hidden name keeps.
constexpr size_t replacedNameBytes = 200;

// The name that hiddenNameBeside made the hidden name for, as far as that keeps it
// (".NAME.XXXXXX" gives NAME); none for any other name. A process killed while it writes
// (kill -9) leaves such a file behind.
std::optional<std::string_view> replacedNameOf(std::string_view hiddenName);

// The file a write to the path replaces: the path, or the file its chain of symbolic links
// ends at (which may be missing yet).
std::filesystem::path writeTarget(const std::string& path);

}  // namespace platform
