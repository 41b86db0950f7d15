#pragma once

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
// disk, then renamed over it. A symbolic link's target is replaced, so the link stays. The new
// file takes the old one's permissions (and its owner, where that is allowed).
// None when done; else the reason, with the old file untouched and no new file left behind.
std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes, WhenMissing whenMissing);

}  // namespace platform
