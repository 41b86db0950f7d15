#pragma once

#include "platform/clock/ClockPoint.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads and writes lyrics-clock points in one of the two clock formats.
class ClockFormatter {
public:
    enum class Format {
        MinutesSecondsFraction,  // "%M:%S.%F": mm:ss.ff, also one or three fraction digits
        MinutesSeconds,          // "%M:%S": mm:ss
    };

    // The furthest a point may lie from the clock zero, either way, to be read or written:
    // 2^53 hundredths of a second (about 2.85 million years), as many whole hundredths as a
    // double holds exactly, so every point within it is written to the hundredth.
    static constexpr double maximumSeconds = 9007199254740992.0 / 100.0;

    // Whether the point lies within maximumSeconds of the clock zero.
    static bool isWithinRange(ClockPoint point);

    explicit ClockFormatter(Format format = Format::MinutesSecondsFraction) : format_(format) {}

    Format format() const { return format_; }

    // The point the whole text names, or none when the text is not in this format or names a
    // point beyond the range. Minutes may have any number of digits (also above 59); seconds are
    // one or two digits below 60.
    std::optional<ClockPoint> parse(std::string_view text) const;

    // The point as text in this format: two-digit (or longer) minutes, two-digit seconds and, for
    // the fraction format, two fraction digits (hundredths, rounded). A point before the clock
    // zero is written with a leading "-". A point beyond the range is written as the end of the
    // range on its side (no such point is ever read).
    std::string format(ClockPoint point) const;
    // Appends what format gives to the text.
    void appendFormatted(std::string& text, ClockPoint point) const;

private:
    Format format_;
};

}  // namespace platform
