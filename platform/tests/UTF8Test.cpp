// The UTF-8 check, around the eight-byte steps it takes over ASCII.
#include "platform/text/UTF8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The literals are split after some escapes because a hex escape takes in all the hex digits that
// follow: "\x80defg" in one piece would read "80def" as a single character.
TEST(UTF8, WellFormedOrNot) {
    // Exactly one step long, so a byte added after it lands at offset 8, the first of the next
    // step. Seven letters before a three-byte sequence put it at offsets 7 to 9, across the
    // boundary.
    const std::string ascii8 = "abcdefgh";
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"empty",                               "",                           true},
        {"ASCII of every length around a step", ascii8 + ascii8 + "abc",      true},
        {"two, three and four bytes",           "\xC3\xA9\xE6\x9C\x88\xF0\x9F\x98\x80", true},
        {"a bad byte just after a step",        ascii8 + "\xFF",              false},
        {"a bad byte inside the second step",   ascii8 + "abc\x80" "defg",    false},
        {"a bad byte before a step's end",      "abcdefg\xFF" + ascii8,       false},
        {"a sequence across a step's end",      "abcdefg\xE6\x9C\x88" "abcdef", true},
        {"cut short at the end",                ascii8 + "\xE6\x9C",          false},
        {"overlong form of '/'",                "\xC0\xAF",                   false},
        {"a surrogate",                         "\xED\xA0\x80",               false},
        {"past U+10FFFF",                       "\xF4\x90\x80\x80",           false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::isValidUTF8(c.bytes), c.valid) << c.name;
}

}  // namespace
