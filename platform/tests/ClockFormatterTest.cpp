// The lyrics clock at the ends of its range: what is read, and that nothing written is garbage.
#include "platform/clock/ClockFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

TEST(ClockFormatter, TextsBeyondTheRangeAreNoPoint) {
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"01:02.50", 62.5},
        {"1501199875790:09.92", 90071992547409.92},  // the end of the range
        {"1501199875790:09.93", std::nullopt},
        {"100000000000000000000:00.00", std::nullopt},  // 10^20 minutes
    };
    const ClockFormatter clock;
    for (const auto& c : cases) {
        const auto point = clock.parse(c.text);
        ASSERT_EQ(point.has_value(), c.seconds.has_value()) << c.text;
        if (point) { EXPECT_DOUBLE_EQ(point->seconds(), *c.seconds) << c.text; }
    }
}

// 10^20 minutes once came out as "-1537228672809129:-18.-8": llround overflowed.
TEST(ClockFormatter, PointsBeyondTheRangeAreWrittenAsItsEnd) {
    const double huge = 6e21;
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {62.5, "01:02.50"},
        {-62.5, "-01:02.50"},
        {ClockFormatter::maximumSeconds, "1501199875790:09.92"},
        {huge, "1501199875790:09.92"},
        {-huge, "-1501199875790:09.92"},
        {std::numeric_limits<double>::infinity(), "1501199875790:09.92"},
        {std::nan(""), "1501199875790:09.92"},
    };
    const ClockFormatter clock;
    for (const auto& c : cases) {
        EXPECT_EQ(clock.format(ClockPoint::atSeconds(c.seconds)), c.text) << c.seconds;
        EXPECT_EQ(ClockFormatter::isWithinRange(ClockPoint::atSeconds(c.seconds)), std::fabs(c.seconds) <= ClockFormatter::maximumSeconds);
    }
}

}  // namespace
}  // namespace platform
