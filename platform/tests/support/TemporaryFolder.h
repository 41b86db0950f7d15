#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A new folder of its own in the temporary directory, removed with everything in it when
// destroyed.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "quillo-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The bytes of a file; empty when it cannot be read.
    static std::string contents(const std::filesystem::path& file);
    // Every name below the folder, relative to it and sorted: what a run left behind.
    std::vector<std::string> names() const;

    // A character device like /dev/null made in the folder under the name; where the user may
    // not make one, a link to /dev/null (such a user cannot replace /dev/null either). None for
    // a superuser who may not make devices: a link would put the real /dev/null at risk.
    std::optional<std::filesystem::path> nullDevice(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace platform::testing
