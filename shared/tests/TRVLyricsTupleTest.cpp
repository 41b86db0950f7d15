/*
 * Checks a single timed line apart from any document: the blank line at zero, the ordering, the
 * two exported constants, and reads made while another thread writes. Where a test needs a
 * particular time, it is mostly written as clock text and turned into a point by a small helper.
 */
#include "trv/TRVLyricsTuple.h"

#include "platform/clock/ClockFormatter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::ClockPoint;

// value() throws if the text gives no time, so a mistyped row fails at once and is not compared.
ClockPoint clock(const char* text) { return platform::ClockFormatter().parse(text).value(); }

TEST(LyricsTuple, ZeroTupleIsANewBlankLineAtTheClockZero) {
    const auto first = TRVLyricsTuple::zeroTuple();
    const auto second = TRVLyricsTuple::zeroTuple();
    // Compares the pointers: each call returns an object of its own, so changing one zero line
    // leaves the other alone.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->line(), " ");
    EXPECT_EQ(first->time(), clock("00:00.00"));
    EXPECT_EQ(first->compare(*second), 0);
    EXPECT_EQ(first->compare(*TRVLyricsTuple::tupleWithTime(clock("00:00.00"), "x")), 0);
}

// The zero tuple's formatter is made on the first call; two first calls at once must agree.
TEST(LyricsTuple, ZeroTupleFromTwoThreadsAtOnce) {
    std::shared_ptr<TRVLyricsTuple> a, b;
    std::thread other([&] { a = TRVLyricsTuple::zeroTuple(); });
    b = TRVLyricsTuple::zeroTuple();
    // The other thread assigns a, so the join has to come before the comparison.
    other.join();
    EXPECT_EQ(a->time(), b->time());
}

// The result is exactly -1, 0 or 1, and swapping the sides negates it. The last row is 600 against
// 6000 seconds; compared as text it would come out the other way, since ":" sorts after "0".
TEST(LyricsTuple, CompareOrdersByTimeOnly) {
    const struct {
        const char* mine;
        const char* myText;
        const char* theirs;
        const char* theirText;
        int order;
    } cases[] = {
        {"00:12.00", "a", "00:12.00", "b", 0},
        {"00:11.99", "a", "00:12.00", "a", -1},
        {"00:12.00", "z", "00:11.99", "a", 1},
        {"01:00.00", "", "00:59.99", "", 1},
        {"10:00.00", "x", "100:00.00", "x", -1},
    };
    for (const auto& c : cases) {
        const auto mine = TRVLyricsTuple::tupleWithTime(clock(c.mine), c.myText);
        const auto theirs = TRVLyricsTuple::tupleWithTime(clock(c.theirs), c.theirText);
        EXPECT_EQ(mine->compare(*theirs), c.order) << c.mine << " vs " << c.theirs;
        EXPECT_EQ(theirs->compare(*mine), -c.order) << c.theirs << " vs " << c.mine;
    }
}

TEST(LyricsTuple, ExportedConstants) {
    EXPECT_FLOAT_EQ(TRV_LYRICS_TUPLE_SCALING, 1.06f);
    EXPECT_FLOAT_EQ(TRV_LYRICS_TUPLE_PADDING, 12.0f);
}

// Run under ThreadSanitizer: a reader sees one whole value or the other, never a mix.
TEST(LyricsTuple, AccessorsAreAtomic) {
    // Starts with values the reader accepts, as it may read before the writer's first pass.
    const auto tuple = TRVLyricsTuple::tupleWithTime(ClockPoint::zero(), std::string(64, 'a'));
    const std::string a(64, 'a'), b(64, 'b');
    std::thread writer([&] {
        for (int i = 0; i < 5000; ++i) {
            // Line and time are set by two calls, so a reader may see a new line with the old
            // time. The checks therefore judge each value by itself and not the pair.
            tuple->setLine(i % 2 ? a : b);
            tuple->setTime(ClockPoint::atSeconds(i % 2));
        }
    });
    for (int i = 0; i < 5000; ++i) {
        const std::string line = tuple->line();
        EXPECT_TRUE(line == a || line == b);
        const double seconds = tuple->time().seconds();
        EXPECT_TRUE(seconds == 0.0 || seconds == 1.0);
    }
    writer.join();
}

}  // namespace
