#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// Widths remembered by their exact text, in one flat table: a lookup reads a slot or two and,
// when the hash agrees, the text, instead of chasing a node per entry through the heap. The
// texts are kept in blocks of a fixed size, so a growing memo never copies them nor holds twice
// their room. A full memo starts again empty, so it never holds more than its bounds.
class WidthMemo {
public:
    // Texts longer than maximumTextBytes (or than a block) are not kept.
    WidthMemo(size_t maximumEntries, size_t maximumTextBytes);

    // The width remembered for the text, or nullptr.
    const float* find(std::string_view text) const;

    // Remembers a text not yet remembered.
    void remember(std::string_view text, float width);

    size_t size() const { return count_; }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t offset = empty;  // the block's index, then the place within it
        uint32_t length = 0;
        float width = 0.0f;
    };
    static constexpr uint32_t empty = UINT32_MAX;
    static constexpr size_t firstSlots = 1024;
    static constexpr unsigned blockShift = 16;
    static constexpr size_t blockBytes = size_t{1} << blockShift;

    std::string_view textOf(const Slot& slot) const;
    size_t slotOf(std::string_view text, uint32_t hash) const;
    uint32_t keep(std::string_view text);
    void place(const Slot& slot);
    void grow();
    void clear();

    size_t maximumEntries_;
    size_t maximumTextBytes_;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t lastBlockUsed_ = 0;
    size_t count_ = 0;
};

}  // namespace platform
