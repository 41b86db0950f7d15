#include "platform/font/WidthMemo.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace platform {
namespace {

// The low half of the hash picks the slot too: the bounds keep the table far below 2^32 slots.
uint32_t hashOf(std::string_view text) { return static_cast<uint32_t>(std::hash<std::string_view>{}(text)); }

}  // namespace

WidthMemo::WidthMemo(size_t maximumEntries, size_t maximumTextBytes)
    : maximumEntries_(maximumEntries), maximumTextBytes_(std::min(maximumTextBytes, blockBytes)),
      slots_(firstSlots) {}

std::string_view WidthMemo::textOf(const Slot& slot) const {
    return {blocks_[slot.offset >> blockShift].get() + (slot.offset & (blockBytes - 1)), slot.length};
}

// The slot that holds the text, or the empty one where it would go (linear probing; the table
// is at most three quarters full, so an empty slot is always found).
size_t WidthMemo::slotOf(std::string_view text, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = slots_[index];
        if (slot.offset == empty) return index;
        if (slot.hash == hash && slot.length == text.size() && textOf(slot) == text) return index;
    }
}

const float* WidthMemo::find(std::string_view text) const {
    const Slot& slot = slots_[slotOf(text, hashOf(text))];
    return slot.offset == empty ? nullptr : &slot.width;
}

void WidthMemo::remember(std::string_view text, float width) {
    if (text.size() > maximumTextBytes_) return;
    if (count_ >= maximumEntries_) clear();
    if (4 * (count_ + 1) > 3 * slots_.size()) grow();
    const uint32_t hash = hashOf(text);
    const size_t index = slotOf(text, hash);
    if (slots_[index].offset != empty) return;
    slots_[index] = {hash, keep(text), static_cast<uint32_t>(text.size()), width};
    ++count_;
}

// Copies the text into the last block, or a new one where it does not fit (an empty text too,
// so that every offset lies within a block); gives its offset.
uint32_t WidthMemo::keep(std::string_view text) {
    if (blocks_.empty() || blockBytes - lastBlockUsed_ <= text.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockBytes));
        lastBlockUsed_ = 0;
    }
    if (!text.empty()) std::memcpy(blocks_.back().get() + lastBlockUsed_, text.data(), text.size());
    const auto offset = static_cast<uint32_t>(((blocks_.size() - 1) << blockShift) + lastBlockUsed_);
    lastBlockUsed_ += text.size();
    return offset;
}

// Places a slot into a table that does not hold its text yet.
void WidthMemo::place(const Slot& slot) {
    const size_t mask = slots_.size() - 1;
    size_t index = slot.hash & mask;
    while (slots_[index].offset != empty) index = (index + 1) & mask;
    slots_[index] = slot;
}

void WidthMemo::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (slot.offset != empty) place(slot);
    }
}

void WidthMemo::clear() {
    slots_.assign(firstSlots, Slot{});
    blocks_.clear();
    lastBlockUsed_ = 0;
    count_ = 0;
}

}  // namespace platform
