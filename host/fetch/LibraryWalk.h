#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillo::fetch {

// The audio files below some folders, one at a time, in name order within each folder. Only
// the folders being walked are held (their names), so memory stays flat whatever the library's
// size. Hidden folders and files (a leading '.', as macOS's "._" companions) are passed over;
// links to folders are followed only when asked, and never into a folder already being walked.
class LibraryWalk {
public:
    struct Options {
        bool followLinks = false;
    };
    struct Entry {
        std::filesystem::path path;
        // Empty for an audio file; else why this folder or file could not be walked.
        std::string problem;
    };

    LibraryWalk(std::vector<std::filesystem::path> roots, Options options);

    // The next audio file, or the next place that could not be walked; none at the end.
    std::optional<Entry> next();

    // Whether TagLib reads files with this name's extension (in any case).
    static bool isAudioFile(const std::filesystem::path& path);

private:
    struct Name {
        std::string name;
        std::filesystem::file_type type;  // regular when the folder's listing says so, else unknown
    };
    struct Folder {
        std::filesystem::path path;
        std::vector<Name> names;  // what is left to look at, last first
        dev_t device = 0;
        ino_t inode = 0;
    };

    std::optional<Entry> enter(const std::filesystem::path& path);
    std::optional<Entry> look(const Folder& folder, const Name& name);
    bool isBeingWalked(dev_t device, ino_t inode) const;

    std::vector<std::filesystem::path> roots_;  // left to walk, last first
    Options options_;
    std::vector<Folder> folders_;
};

}  // namespace quillo::fetch
