#include "fetch/LibraryWalk.h"

#include "fetch/FetchTagsPart.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

namespace quillo::fetch {
namespace {

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string reasonOf(int error) { return std::strerror(error); }

// A regular file as the folder's listing tells it, which costs no look at the file itself; else
// unknown (a link, a folder, a file system that does not tell).
std::filesystem::file_type listedType(const std::filesystem::directory_entry& entry) {
    std::error_code unknown;
    const bool regular = !entry.is_symlink(unknown) && entry.is_regular_file(unknown);
    return regular ? std::filesystem::file_type::regular : std::filesystem::file_type::unknown;
}

}  // namespace

LibraryWalk::LibraryWalk(std::vector<std::filesystem::path> roots, Options options)
    : roots_(roots.rbegin(), roots.rend()), options_(options) {}

bool LibraryWalk::isAudioFile(const std::filesystem::path& path) {
    static const std::set<std::string> extensions = [] {
        std::set<std::string> all;
        for (const auto& extension : FetchTagsPart::loaded().audioExtensions()) all.insert(lowerAscii(extension));
        return all;
    }();
    const std::string extension = path.extension().string();
    return extension.size() > 1 && extensions.count(lowerAscii(extension.substr(1))) > 0;
}

std::optional<LibraryWalk::Entry> LibraryWalk::next() {
    for (;;) {
        if (folders_.empty()) {
            if (roots_.empty()) return std::nullopt;
            const std::filesystem::path root = std::move(roots_.back());
            roots_.pop_back();
            struct stat status {};
            if (::stat(root.c_str(), &status) != 0) return Entry{root, reasonOf(errno)};
            if (S_ISREG(status.st_mode) && isAudioFile(root)) return Entry{root, {}};
            if (auto problem = enter(root)) return problem;
            continue;
        }
        Folder& folder = folders_.back();
        if (folder.names.empty()) {
            folders_.pop_back();
            continue;
        }
        const Name name = std::move(folder.names.back());
        folder.names.pop_back();
        if (auto entry = look(folders_.back(), name)) return entry;
    }
}

// Takes the folder's names in to walk them next; a problem when it cannot be read.
std::optional<LibraryWalk::Entry> LibraryWalk::enter(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return Entry{path, reasonOf(errno)};
    if (!S_ISDIR(status.st_mode)) return std::nullopt;
    if (isBeingWalked(status.st_dev, status.st_ino)) return Entry{path, "a link back into a folder being walked"};
    Folder folder{path, {}, status.st_dev, status.st_ino};
    std::error_code error;
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        folder.names.push_back({it->path().filename().string(), listedType(*it)});
    }
    if (error) return Entry{path, "cannot read the folder: " + error.message()};
    std::sort(folder.names.begin(), folder.names.end(), [](const Name& a, const Name& b) { return a.name > b.name; });
    folders_.push_back(std::move(folder));
    return std::nullopt;
}

// What one name in a folder gives: an audio file, a folder entered (nothing to tell yet), or a problem.
std::optional<LibraryWalk::Entry> LibraryWalk::look(const Folder& folder, const Name& name) {
    if (name.name.empty() || name.name.front() == '.') return std::nullopt;
    const std::filesystem::path path = folder.path / name.name;
    // A regular file as the listing says needs no look of its own; whether it can be read is told later.
    if (name.type == std::filesystem::file_type::regular) return isAudioFile(path) ? std::optional(Entry{path, {}}) : std::nullopt;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return Entry{path, reasonOf(errno)};
    struct stat status = link;
    if (S_ISLNK(link.st_mode) && ::stat(path.c_str(), &status) != 0) return std::nullopt;  // a dangling link
    if (S_ISDIR(status.st_mode)) {
        if (S_ISLNK(link.st_mode) && !options_.followLinks) return std::nullopt;
        return enter(path);
    }
    if (S_ISREG(status.st_mode) && isAudioFile(path)) return Entry{path, {}};
    return std::nullopt;
}

bool LibraryWalk::isBeingWalked(dev_t device, ino_t inode) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const Folder& folder) { return folder.device == device && folder.inode == inode; });
}

}  // namespace quillo::fetch
