#pragma once

#include "platform/clock/ClockPoint.h"
#include "trv/HostStringServices.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One timed lyric line: the point on the lyrics clock at which it begins, and its text (" " for
// a line without text). Lines are shared between documents, their lists and their copies.
class TRVLyricsTuple {
public:
    TRVLyricsTuple(platform::ClockPoint time, std::string line);

    // A new line holding the given time and text.
    static std::shared_ptr<TRVLyricsTuple> tupleWithTime(platform::ClockPoint time, std::string line);
    // A new line at the clock zero ("00:00.00") with the text " ".
    static std::shared_ptr<TRVLyricsTuple> zeroTuple();

    // Atomic accessors: a get and a set from two threads never see a torn value.
    platform::ClockPoint time() const;
    void setTime(platform::ClockPoint time);
    std::string line() const;
    void setLine(std::string line);

    // Whether the text is empty once the host's trim has cut the blanks at both ends.
    bool isBlank() const;

    // The order of this line's time against the other's: -1 earlier, 0 same, 1 later.
    int compare(const TRVLyricsTuple& other) const;

    // The bare size of the text set in the user's lyrics fonts, read from the settings on
    // every call (no padding).
    quillo::TextSize size() const;
    // The height of size().
    float thickness() const;

private:
    mutable std::mutex mutex_;
    platform::ClockPoint time_;
    std::string line_;
};

using TRVLyricsTupleList = std::vector<std::shared_ptr<TRVLyricsTuple>>;

// Exported for the host's lyrics view: the scaling it applies, and the gap that follows each
// line when lines are laid one after another.
extern const float TRV_LYRICS_TUPLE_SCALING;
extern const float TRV_LYRICS_TUPLE_PADDING;
