/*
 * Works out the program's folders from where the running executable lies, not from the working
 * directory.
 */
#include "services/ProgramTree.h"

#include <system_error>

namespace quillo {

namespace fs = std::filesystem;

fs::path ProgramTree::root() {
    std::error_code status;
    const fs::path executable = fs::read_symlink("/proc/self/exe", status);
    if (status) return {};
    const fs::path folder = executable.parent_path();
    const fs::path parts = QUILLO_PART_DIR;
    fs::path above = folder;
    // Climbs one folder per component: for lib/quillo, /opt/q/lib/quillo gives /opt/q. When
    // joining the parts again does not give the folder back, as from /opt/q/bin, the folder's
    // parent is the tree.
    for (auto part = parts.begin(); part != parts.end(); ++part) above = above.parent_path();
    return folder == above / parts ? above : folder.parent_path();
}

fs::path ProgramTree::partFolder() {
    const fs::path tree = root();
    // Joining onto an empty root would give a relative path, read against the working directory.
    return tree.empty() ? fs::path() : tree / QUILLO_PART_DIR;
}

}  // namespace quillo
