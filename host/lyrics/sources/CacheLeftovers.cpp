/*
 * Deletes stale temporary files from a folder in one pass. sweep first asks isDue, which keeps the
 * process-wide record of sweep times, then puts each entry to isLeftover and unlinks those that
 * pass. Both work through the open folder's descriptor, so they stay in that folder even if its
 * path is renamed meanwhile.
 */
#include "lyrics/sources/CacheLeftovers.h"

#include "platform/file/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace quillo::lyrics {
namespace {

// A name the cache writes: "ARTIST - TITLE.lrc", "... .SOURCE.miss", never hidden; a hidden file
// keeps only the first bytes of a long one.
bool isCacheName(std::string_view name) {
    return !name.empty() && name[0] != '.' &&
           (name.ends_with(".lrc") || name.ends_with(".miss") || name.size() == platform::replacedNameBytes);
}

}  // namespace

void CacheLeftovers::sweep(const std::filesystem::path& directory) {
    if (!isDue(directory)) return;
    DIR* folder = ::opendir(directory.c_str());
    if (!folder) return;
    const int descriptor = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (isLeftover(descriptor, entry->d_name)) ::unlinkat(descriptor, entry->d_name, 0);
    }
    ::closedir(folder);
}

bool CacheLeftovers::isDue(const std::filesystem::path& directory) {
    static std::mutex mutex;
    static std::map<std::string, std::chrono::steady_clock::time_point> swept;
    const std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    const auto [last, first] = swept.try_emplace(directory.string(), now);
    if (!first && now - last->second < oldest) return false;
    // Set before the sweep, so a folder that fails to open waits too. After a sweep at minute 0, a
    // call at minute 59 is refused and one at minute 60 runs.
    last->second = now;
    return true;
}

bool CacheLeftovers::isLeftover(int folder, const char* name) {
    const auto replaced = platform::replacedNameOf(name);
    struct stat info {};
    // A symbolic link is examined itself, not its target, so it fails the regular-file test below
    // and stays.
    if (!replaced || !isCacheName(*replaced) || ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtime);
    return S_ISREG(info.st_mode) && std::chrono::system_clock::now() - written > oldest;
}

}  // namespace quillo::lyrics
