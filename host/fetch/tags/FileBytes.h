#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillo::fetch {

// Bytes of an open file read where they lie, without moving its offset.
class FileBytes {
public:
    explicit FileBytes(int descriptor);

    uint64_t size() const { return size_; }
    // Exactly `length` bytes from `offset`, or none when the file ends before them or a read fails.
    std::optional<std::string> at(uint64_t offset, size_t length) const;

private:
    int descriptor_;
    uint64_t size_ = 0;
};

}  // namespace quillo::fetch
