#pragma once

#include <filesystem>
#include <string>

namespace platform::testing {

// A file of the source tree by its path from the top (e.g. "shared/tests/data/blank-lines.lrc"),
// found through QUILLO_SOURCE_DIR, which CTest sets for every test: the one way tests, fuzz
// replays and benchmarks reach the shared fixtures, from whatever folder they run in.
std::filesystem::path sourcePath(const std::string& relative);

// The bytes of that file; empty when it cannot be read.
std::string sourceBytes(const std::string& relative);

}  // namespace platform::testing
