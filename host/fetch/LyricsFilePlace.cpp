/*
 * Works out two stems at construction, one beside the track and one where files are written, and
 * makes file names from them by adding an extension. The check for existing lyrics looks at both
 * stems, while writing uses only the second. Without an --into folder the two are the same path.
 */
#include "fetch/LyricsFilePlace.h"

#include "platform/file/FileReplace.h"

#include <sys/stat.h>

namespace quillo::fetch {
namespace {

namespace fs = std::filesystem;

// Appends rather than replaces, since a stem may hold a dot of its own: "Vol. 2" gives "Vol.
// 2.lrc", where replace_extension would give "Vol.lrc".
fs::path withExtension(const fs::path& stem, std::string_view extension) {
    fs::path file = stem;
    file += std::string(extension);
    return file;
}

// lstat does not follow links, so a link whose target is gone still counts as there.
bool isThere(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0;
}

// The track's folder below the root, or none for a track outside it.
fs::path folderBelow(const fs::path& track, const fs::path& root) {
    const fs::path relative = track.parent_path().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative;
}

}  // namespace

LyricsFilePlace::LyricsFilePlace(const fs::path& track, const fs::path& root, const std::optional<fs::path>& into)
    : besideTrack_(fs::path(track).replace_extension()) {
    // With root /m and into /l, /m/A/01.flac gets the stem /l/A/01. A track right in the root has
    // "." as its folder, which lexically_normal takes out.
    stem_ = into ? (*into / folderBelow(track, root) / track.stem()).lexically_normal() : besideTrack_;
}

fs::path LyricsFilePlace::file(std::string_view extension) const { return withExtension(stem_, extension); }

bool LyricsFilePlace::has(std::string_view extension) const {
    return isThere(withExtension(besideTrack_, extension)) || isWritten(extension);
}

bool LyricsFilePlace::isWritten(std::string_view extension) const { return isThere(file(extension));
}

std::optional<std::string> LyricsFilePlace::write(std::string_view extension, std::string_view text, bool overwrite) const {
    const fs::path target = file(extension);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) return "cannot make the folder " + target.parent_path().string() + ": " + error.message();
    const std::string name = target.filename().string();
    return overwrite ? platform::replaceFileIn(target.parent_path(), name, text)
                     : platform::createFileIn(target.parent_path(), name, text);
}

}  // namespace quillo::fetch
