/*
 * Maps a track to file names in one folder and keeps lyrics text there, along with empty marks for
 * a finder's miss and for a track without words. The names all start from fileFor, and the marks
 * swap its extension, so a track without a title or an empty folder path gets no file of either
 * kind. Writing goes through writeFile, which makes the folder, sweeps leftovers and then replaces
 * the file. Reading a mark looks only at the file's type and, for a miss, its time. The folder
 * path is the only state, so each call goes by what is on disk.
 */
#include "lyrics/sources/LyricsCache.h"

#include "lyrics/sources/CacheFileName.h"
#include "lyrics/sources/CacheLeftovers.h"
#include "platform/file/FileReplace.h"
#include "platform/system/UserAccount.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillo::lyrics {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Makes the folder and those above it that are missing, each private to the user.
bool makeDirectories(const std::filesystem::path& directory, std::string& error) {
    std::filesystem::path made;
    for (const auto& part : directory) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = "cannot make the lyrics cache " + made.string() + ": " + std::strerror(errno);
        return false;
    }
    // mkdir reports EEXIST for a plain file of that name too, so the full path is checked to be a
    // folder. stat follows links, so a link to a folder passes.
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    error = "the lyrics cache " + directory.string() + " is not a folder";
    return false;
}

}  // namespace

std::filesystem::path LyricsCache::standardDirectory() {
    const std::filesystem::path cache = environment("XDG_CACHE_HOME");
    if (cache.is_absolute()) return cache / "quillo" / "lyrics";
    const std::string home = platform::homeFolder();
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".cache" / "quillo" / "lyrics";
}

LyricsCache::LyricsCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::optional<std::filesystem::path> LyricsCache::fileFor(const TrackInfo& track) const {
    if (track.title.empty() || directory_.empty()) return std::nullopt;
    return directory_ / CacheFileName::of(track.artist(), track.title);
}

bool LyricsCache::write(const TrackInfo& track, const std::string& text, std::string& error) const {
    const auto file = fileFor(track);
    if (!file) {
        // fileFor gives none for two reasons; the lack of a folder is told first, even when the
        // title is empty too.
        error = directory_.empty() ? "no lyrics cache: neither XDG_CACHE_HOME nor a home folder is set"
                                   : "a track without a title has no place in the lyrics cache";
        return false;
    }
    return writeFile(*file, text, error);
}

std::optional<std::filesystem::path> LyricsCache::markFileFor(const TrackInfo& track, const std::string& extension) const {
    auto file = fileFor(track);
    // Swaps the part of the name from its last dot on, so source "lrclib" ends it in
    // ".lrclib.miss" and each finder has a mark of its own.
    if (file) file->replace_extension(extension);
    return file;
}

std::optional<std::filesystem::path> LyricsCache::missFileFor(const TrackInfo& track, const std::string& source) const {
    return markFileFor(track, "." + source + ".miss");
}

bool LyricsCache::rememberMiss(const TrackInfo& track, const std::string& source, std::string& error) const {
    const auto file = missFileFor(track, source);
    if (!file) {
        error = "no place in the lyrics cache for the track";
        return false;
    }
    return writeFile(*file, "", error);
}

bool LyricsCache::hasRecentMiss(const TrackInfo& track, const std::string& source, std::chrono::hours within) const {
    const auto file = missFileFor(track, source);
    struct stat info {};
    if (!file || ::lstat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtime);
    const auto now = std::chrono::system_clock::now();
    // The file's modification time stands for the time of the miss. A time up to a minute ahead
    // still counts, which bears small clock steps; one further ahead is not believed, else it
    // would hold the source back until that time had come and gone. With 24 hours, a mark 23 hours
    // old holds and one exactly 24 hours old does not.
    return written <= now + std::chrono::minutes(1) && now - written < within;
}

bool LyricsCache::rememberInstrumental(const TrackInfo& track, std::string& error) const {
    const auto file = markFileFor(track, ".instrumental");
    if (!file) {
        error = "no place in the lyrics cache for the track";
        return false;
    }
    return writeFile(*file, "", error);
}

bool LyricsCache::knowsInstrumental(const TrackInfo& track) const {
    const auto file = markFileFor(track, ".instrumental");
    struct stat info {};
    // Unlike a miss, this mark has no age limit: it holds as long as the file is there.
    return file && ::lstat(file->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void LyricsCache::forgetMiss(const TrackInfo& track, const std::string& source) const {
    if (const auto file = missFileFor(track, source)) ::unlink(file->c_str());
}

bool LyricsCache::writeFile(const std::filesystem::path& file, const std::string& text, std::string& error) const {
    if (!makeDirectories(directory_, error)) return false;
    CacheLeftovers::sweep(directory_);
    // The file replace follows a link; a link in the cache is removed first instead, so that
    // nothing is written where it points.
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 && errno != ENOENT) {
        error = "cannot reach " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // After ENOENT info still has the zeroes it started with, so S_ISLNK is false and a missing
    // file goes straight on to be created.
    if (S_ISLNK(info.st_mode) && ::unlink(file.c_str()) != 0) {
        error = "cannot replace the link " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // A value returned here is the reason for a failure. Creating must be allowed, since a first
    // write, or one after a link was removed, finds no file to replace.
    if (auto problem = platform::replaceFile(file.string(), text, platform::WhenMissing::create)) {
        error = *problem;
        return false;
    }
    return true;
}

}  // namespace quillo::lyrics
