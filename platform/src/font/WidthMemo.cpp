#include "platform/font/WidthMemo.h"

#include <functional>

namespace platform {
namespace {

// The low half of the hash picks the slot too: the bounds keep the table far below 2^32 slots.
uint32_t hashOf(std::string_view text) { return static_cast<uint32_t>(std::hash<std::string_view>{}(text)); }

}  // namespace

WidthMemo::WidthMemo(size_t maximumEntries, size_t maximumTextBytes)
    : maximumEntries_(maximumEntries), maximumTextBytes_(maximumTextBytes), slots_(firstSlots) {}

// The slot that holds the text, or the empty one where it would go (linear probing; the table
// is at most half full, so an empty slot is always found).
size_t WidthMemo::slotOf(std::string_view text, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = slots_[index];
        if (slot.offset == empty) return index;
        if (slot.hash == hash && slot.length == text.size() &&
            std::string_view(texts_).substr(slot.offset, slot.length) == text) {
            return index;
        }
    }
}

const float* WidthMemo::find(std::string_view text) const {
    const Slot& slot = slots_[slotOf(text, hashOf(text))];
    return slot.offset == empty ? nullptr : &slot.width;
}

void WidthMemo::remember(std::string_view text, float width) {
    if (text.size() > maximumTextBytes_) return;
    if (count_ >= maximumEntries_) clear();
    if (2 * (count_ + 1) > slots_.size()) grow();
    const uint32_t hash = hashOf(text);
    Slot& slot = slots_[slotOf(text, hash)];
    if (slot.offset != empty) return;
    slot = {hash, static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size()), width};
    texts_ += text;
    ++count_;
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
    texts_.clear();
    count_ = 0;
}

}  // namespace platform
