#pragma once

#include "platform/clock/ClockPoint.h"
#include "trv/HostStringServices.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One timed lyric line: the point on the lyrics clock at which it begins, and its text (" " for
// a line without text). Lines are shared between documents, their lists and their copies.
class TRVLyricsTuple {
public:
    TRVLyricsTuple(platform::ClockPoint time, std::string line);
    TRVLyricsTuple(platform::ClockPoint time, std::shared_ptr<const std::string> source, std::string_view line);

    // A new line holding the given time and text.
    static std::shared_ptr<TRVLyricsTuple> tupleWithTime(platform::ClockPoint time, std::string line);
    // A new line whose text is the part `line` of `source`: it keeps the source alive instead of
    // copying the characters (the parser's lines share the text they were read from).
    static std::shared_ptr<TRVLyricsTuple> tupleWithTime(platform::ClockPoint time,
                                                         std::shared_ptr<const std::string> source,
                                                         std::string_view line);
    // A new line at the clock zero ("00:00.00") with the text " ".
    static std::shared_ptr<TRVLyricsTuple> zeroTuple();

    // Atomic accessors: a get and a set from two threads never see a torn value.
    platform::ClockPoint time() const;
    void setTime(platform::ClockPoint time);
    std::string line() const;
    void setLine(std::string line);
    // Appends the text to `out`, as one step like line(), without a string of its own.
    void appendLine(std::string& out) const;

    // Whether the text is empty once the host's trim has cut the blanks at both ends.
    bool isBlank() const;
    // The part of the text that the host's trim keeps, as a view into the text (no copy).
    static std::string_view trimmedPart(std::string_view text);

    // The order of this line's time against the other's: -1 earlier, 0 same, 1 later.
    int compare(const TRVLyricsTuple& other) const;

    // The bare size of the text set in the user's lyrics fonts, read from the settings on
    // every call (no padding).
    quillo::TextSize size() const;
    // The height of size().
    float thickness() const;

private:
    // A mutex of four bytes: a document may hold a hundred thousand lines, and std::mutex
    // takes forty. Waiters sleep on the word (C++20 atomic wait) rather than spin.
    class Lock {
    public:
        void lock() {
            while (locked_.exchange(1, std::memory_order_acquire) != 0) locked_.wait(1, std::memory_order_relaxed);
        }
        void unlock() {
            locked_.store(0, std::memory_order_release);
            locked_.notify_one();
        }

    private:
        std::atomic<uint32_t> locked_{0};
    };

    std::string_view text() const { return {characters_.get(), length_}; }

    std::atomic<platform::ClockPoint> time_;
    mutable Lock lock_;                      // guards the two fields below
    std::shared_ptr<const char> characters_;  // shares ownership of the string that holds them
    size_t length_ = 0;
};

using TRVLyricsTupleList = std::vector<std::shared_ptr<TRVLyricsTuple>>;

// Exported for the host's lyrics view: the scaling it applies, and the gap that follows each
// line when lines are laid one after another.
extern const float TRV_LYRICS_TUPLE_SCALING;
extern const float TRV_LYRICS_TUPLE_PADDING;
