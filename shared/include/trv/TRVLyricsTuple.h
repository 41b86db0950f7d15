#pragma once

#include "platform/clock/ClockPoint.h"
#include "trv/HostStringServices.h"
#include "trv/TRVLyricsFonts.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TRVLyricsTuple;
using TRVLyricsTupleList = std::vector<std::shared_ptr<TRVLyricsTuple>>;

// One timed lyric line: the point on the lyrics clock at which it begins, and its text (" " for
// a line without text). Lines are shared between documents, their lists and their copies.
class TRVLyricsTuple {
public:
    TRVLyricsTuple(platform::ClockPoint time, std::string line);
    ~TRVLyricsTuple();
    TRVLyricsTuple(const TRVLyricsTuple&) = delete;
    TRVLyricsTuple& operator=(const TRVLyricsTuple&) = delete;

    // A new line holding the given time and text.
    static std::shared_ptr<TRVLyricsTuple> tupleWithTime(platform::ClockPoint time, std::string line);
    // A new line at the clock zero ("00:00.00") with the text " ".
    static std::shared_ptr<TRVLyricsTuple> zeroTuple();

    // Lines read from one text, made side by side in one block that they keep alive together
    // (with the text): each line's text is a part of the source, or for a blank line the one
    // shared blank text.
    class Block;

    // Atomic accessors: a get and a set from two threads never see a torn value.
    platform::ClockPoint time() const;
    void setTime(platform::ClockPoint time);
    std::string line() const;
    void setLine(std::string line);
    // Calls use(text) with the text, as one step like line(), without a copy; use must not call
    // this line.
    template <typename Use>
    void withLine(Use&& use) const {
        std::lock_guard lock(lock_);
        use(text());
    }

    // Whether the text is empty once the host's trim has cut the blanks at both ends (known since
    // the text was set).
    bool isBlank() const;
    // The part of the text that the host's trim keeps, as a view into the text (no copy).
    static std::string_view trimmedPart(std::string_view text);

    // The order of this line's time against the other's: -1 earlier, 0 same, 1 later.
    int compare(const TRVLyricsTuple& other) const;

    // The bare size of the text set in the user's lyrics fonts, read from the settings on
    // every call (no padding).
    quillo::TextSize size() const;
    // The same set in the given fonts, as read once for a whole query.
    quillo::TextSize sizeIn(const TRVLyricsFonts& fonts) const;
    // The height of size().
    float thickness() const;
    // The height of sizeIn(fonts).
    float thicknessIn(const TRVLyricsFonts& fonts) const;

private:
    // A mutex of four bytes: a document may hold a hundred thousand lines, and std::mutex
    // takes forty. Waiters sleep on the word (C++20 atomic wait) rather than spin, and say so,
    // so that an unlock nobody waits for wakes nobody.
    class Lock {
    public:
        void lock() {
            uint32_t expected = free;
            if (state_.compare_exchange_strong(expected, locked, std::memory_order_acquire)) return;
            while (state_.exchange(awaited, std::memory_order_acquire) != free) state_.wait(awaited, std::memory_order_relaxed);
        }
        void unlock() {
            if (state_.exchange(free, std::memory_order_release) == awaited) state_.notify_one();
        }

    private:
        static constexpr uint32_t free = 0, locked = 1, awaited = 2;  // awaited: locked, with waiters
        std::atomic<uint32_t> state_{free};
    };

    // A line of a block: its text lies in the block, which outlives it.
    TRVLyricsTuple(platform::ClockPoint time, std::string_view line, bool blank);

    std::string_view text() const { return owns_ ? std::string_view(*owned_) : std::string_view(inBlock_, length_); }
    // Makes the owned text the line's; the caller holds lock_. Gives back the text owned before.
    const std::string* replaceText(const std::string* owned, bool blank);

    std::atomic<platform::ClockPoint> time_;
    mutable Lock lock_;  // guards the fields below
    uint32_t length_ = 0;  // of the text in a block
    union {                // eight bytes a line less than both: blocks hold many lines
        const char* inBlock_ = nullptr;  // the text in a block
        const std::string* owned_;       // the text the line holds itself, when owns_
    };
    bool owns_ = false;
    bool blank_ = false;
};

class TRVLyricsTuple::Block {
public:
    // Room for `capacity` lines of the source (more are not added); blank lines get `blank`.
    Block(std::shared_ptr<const std::string> source, std::string blank, size_t capacity);
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    bool isFull() const { return count_ == capacity_; }
    // Adds a line whose text is `line`, a part of the source, or the blank text when it is empty.
    void add(platform::ClockPoint time, std::string_view line);
    // The lines added so far, in order, each keeping the whole block alive.
    static void appendLines(const std::shared_ptr<Block>& block, TRVLyricsTupleList& lines);

private:
    const std::shared_ptr<const std::string> source_;
    const std::string blank_;
    const bool blankIsBlank_;
    const size_t capacity_;
    size_t count_ = 0;
    TRVLyricsTuple* tuples_;
};

// Exported for the host's lyrics view: the scaling it applies, and the gap that follows each
// line when lines are laid one after another.
extern const float TRV_LYRICS_TUPLE_SCALING;
extern const float TRV_LYRICS_TUPLE_PADDING;
