/*
 * Reads test data below QUILLO_SOURCE_DIR, or below the working directory when that is unset; a
 * file that cannot be opened gives an empty string.
 */
#include "TestData.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::testing {

std::filesystem::path sourcePath(const std::string& relative) {
    const char* top = std::getenv("QUILLO_SOURCE_DIR");
    return std::filesystem::path(top ? top : ".") / relative;
}

std::string sourceBytes(const std::string& relative) {
    std::ifstream in(sourcePath(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace platform::testing
