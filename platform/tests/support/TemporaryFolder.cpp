/*
 * Makes a uniquely named folder, reads and lists what ends up in it, and deletes it on
 * destruction.
 */
#include "TemporaryFolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform::testing {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + name);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TemporaryFolder::contents(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

std::vector<std::string> TemporaryFolder::names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
        // Folders are listed as well: a file b in a folder a gives "a" and "a/b".
        found.push_back(entry.path().lexically_relative(path_).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> TemporaryFolder::nullDevice(const std::string& name) const {
    const fs::path device = path_ / name;
    // Major 1, minor 3 is the null device on Linux.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return device;
    if (::geteuid() == 0) return std::nullopt;
    // Only ordinary users get here; a failure to make the link throws.
    fs::create_symlink("/dev/null", device);
    return device;
}

}  // namespace platform::testing
