#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Widths remembered by their exact text, in one flat table: a lookup reads one slot and, when
// the hash agrees, the text kept in one shared string, instead of chasing a node per entry
// through the heap. A full memo starts again empty, so it never holds more than its bounds.
class WidthMemo {
public:
    WidthMemo(size_t maximumEntries, size_t maximumTextBytes);

    // The width remembered for the text, or nullptr.
    const float* find(std::string_view text) const;

    // Remembers a text not yet remembered; a text longer than the bound is not kept.
    void remember(std::string_view text, float width);

    size_t size() const { return count_; }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t offset = empty;
        uint32_t length = 0;
        float width = 0.0f;
    };
    static constexpr uint32_t empty = UINT32_MAX;
    static constexpr size_t firstSlots = 1024;

    size_t slotOf(std::string_view text, uint32_t hash) const;
    void place(const Slot& slot);
    void grow();
    void clear();

    size_t maximumEntries_;
    size_t maximumTextBytes_;
    std::vector<Slot> slots_;
    std::string texts_;
    size_t count_ = 0;
};

}  // namespace platform
