#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quillo::lyrics {

// A file opened for reading only when it is a regular file. Paths come from other programs
// (a player's track address), so opening never blocks on a FIFO or a device and reads are
// bounded.
class RegularFile {
public:
    // Opens the file at the path (following links); see isOpen, missing and error.
    static RegularFile open(const std::filesystem::path& path);

    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // Whether nothing is at the path (then error() is empty).
    bool missing() const { return missing_; }
    // Why the file is not open, or why the last read failed.
    const std::string& error() const { return error_; }
    // The open descriptor, owned by this object; -1 when not open.
    int descriptor() const { return descriptor_; }

    // Every byte of the file; none, with the reason in error(), when it holds more than `limit`
    // bytes or a read fails.
    std::optional<std::string> readAll(size_t limit);

private:
    RegularFile(std::filesystem::path path, int descriptor, bool missing, std::string error);

    std::filesystem::path path_;
    int descriptor_ = -1;
    bool missing_ = false;
    std::string error_;
};

}  // namespace quillo::lyrics
