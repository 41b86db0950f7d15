#pragma once

#include <filesystem>

namespace quillo {

// The tree the running program belongs to: a build folder or an install prefix, with `quillo`
// in bin/ and the programs of the other commands beside the shared libraries in lib/quillo/.
class ProgramTree {
public:
    // The tree's folder, found from the running executable (one in lib/quillo/ or in another
    // folder of the tree, such as bin/); empty when the executable cannot be told.
    static std::filesystem::path root();

    // Where the programs of the commands and the shared libraries are: ROOT/lib/quillo.
    static std::filesystem::path partFolder();
};

}  // namespace quillo
