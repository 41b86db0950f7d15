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

    explicit ClockFormatter(Format format = Format::MinutesSecondsFraction) : format_(format) {}

    Format format() const { return format_; }

    // The point the whole text names, or none when the text is not in this format. Minutes may
    // have any number of digits (also above 59); seconds are one or two digits below 60.
    std::optional<ClockPoint> parse(std::string_view text) const;

    // The point as text in this format: two-digit (or longer) minutes, two-digit seconds and, for
    // the fraction format, two fraction digits (hundredths, rounded). A point before the clock
    // zero is written with a leading "-".
    std::string format(ClockPoint point) const;

private:
    Format format_;
};

}  // namespace platform
