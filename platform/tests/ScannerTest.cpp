/*
 * Checks a cursor that moves through text by three steps: skipping to a marker, taking a marker
 * and capturing the text before one. A table gives each case its starting position and the
 * expected result, and a single parameterised test runs every row and compares the cursor, the
 * remaining text and the end flag. Two further tests cover a position beyond the text and the
 * steps combined in a loop. The common rule is that a step which cannot move the cursor fails and
 * leaves it where it was.
 */
#include "platform/text/Scanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Scanner;

enum class Step { SkipTo, Take, CaptureUpTo };

struct StepCase {
    const char* name;
    Step step;
    // A view with its own length, so a row can hold a NUL byte: {"a\0b", 3} is three bytes, where
    // a plain literal would end after "a".
    std::string_view text;
    size_t start;
    // Matched without regard to case for ASCII letters only. The bytes 80 and A0 differ by the
    // same bit as "A" and "a", yet in skipOnlyAsciiFolds they must stay different, so the marker
    // is found at 3 and not at 1.
    std::string_view marker;
    // For SkipTo and CaptureUpTo this means that the cursor moved, not that the marker was found:
    // skipping from 1 in "abc" to a missing "]" succeeds and ends at 3. Take needs the whole
    // marker at the cursor.
    bool succeeds;
    // Equal to start in the failing rows. CaptureUpTo ends in front of the marker, as in
    // "[00:01]x", where it goes from 1 to 6 and leaves the "]" unread.
    size_t end;
    std::string_view captured;  // only for CaptureUpTo
};

// One row a case: the step, the text, where the cursor starts, and what the step does.
const StepCase stepCases[] = {
    // name                       step               text            start marker  ok     end  captured
    {"skipMovesToMarker",         Step::SkipTo,      "ab[cd",        0,    "[",    true,  2,   ""},
    {"skipFailsAtMarker",         Step::SkipTo,      "[ab",          0,    "[",    false, 0,   ""},
    {"skipFailsAtEnd",            Step::SkipTo,      "ab",           2,    "[",    false, 2,   ""},
    {"skipMissingGoesToEnd",      Step::SkipTo,      "abc",          1,    "]",    true,  3,   ""},
    {"skipIgnoresCase",           Step::SkipTo,      "x[OFFSET:1]",  0,    "[offset:", true, 1, ""},
    {"skipNeedsWholeMarker",      Step::SkipTo,      "[1[0",         0,    "[0",   true,  2,   ""},
    {"skipCountsWhiteSpace",      Step::SkipTo,      " \n[",         0,    "[",    true,  2,   ""},
    {"skipPartialAtEnd",          Step::SkipTo,      "ab[",          0,    "[0",   true,  3,   ""},
    {"skipLetterMarker",          Step::SkipTo,      "xxAbC",        0,    "abc",  true,  2,   ""},
    {"skipFindsNul",              Step::SkipTo,      {"a\0b", 3},    0,    {"\0", 1}, true, 1, ""},
    {"skipUpperBeforeLower",      Step::SkipTo,      "xABCabc",      0,    "abc",  true,  1,   ""},
    {"skipLowerBeforeUpper",      Step::SkipTo,      "xabcABC",      0,    "ABC",  true,  1,   ""},
    {"skipMixedCaseLetters",      Step::SkipTo,      "x<Td<tD>",     0,    "<td>", true,  4,   ""},
    {"skipPastFalseStarts",       Step::SkipTo,      "<t<tx<Td",     0,    "<td",  true,  5,   ""},
    {"skipLetterMissing",         Step::SkipTo,      "xAbxaB",       0,    "abc",  true,  6,   ""},
    {"skipMarkerLongerThanRest",  Step::SkipTo,      "xx[0",         3,    "[0",   true,  4,   ""},
    {"skipOnlyAsciiFolds",        Step::SkipTo,      "x\xC3\x80\xC3\xA0", 0, "\xC3\xA0", true, 3, ""},
    {"takeMovesPast",             Step::Take,        "[0x",          0,    "[0",   true,  2,   ""},
    {"takeIgnoresCase",           Step::Take,        "[Offset:5",    0,    "[offset:", true, 8, ""},
    {"takeMarkerInOtherCase",     Step::Take,        "</TD>",        0,    "</td", true,  4,   ""},
    {"takeFailsOnOneByte",        Step::Take,        "</tr",         0,    "</td", false, 0,   ""},
    {"takeFailsElsewhere",        Step::Take,        "a[",           0,    "[",    false, 0,   ""},
    {"takeFailsAtEnd",            Step::Take,        "a",            1,    "a",    false, 1,   ""},
    {"takeFailsOnPrefixOnly",     Step::Take,        "[",            0,    "[0",   false, 0,   ""},
    {"takeDoesNotSkipSpace",      Step::Take,        " [",           0,    "[",    false, 0,   ""},
    {"captureYieldsPassed",       Step::CaptureUpTo, "[00:01]x",     1,    "]",    true,  6,   "00:01"},
    {"captureToEnd",              Step::CaptureUpTo, "[00:01",       1,    "]",    true,  6,   "00:01"},
    {"captureEmptyFails",         Step::CaptureUpTo, "[]x",          1,    "]",    false, 1,   ""},
    {"captureFailsAtEnd",         Step::CaptureUpTo, "[",            1,    "]",    false, 1,   ""},
    {"captureKeepsLineBreaks",    Step::CaptureUpTo, " a\n[",        0,    "[",    true,  3,   " a\n"},
};

class ScannerStep : public testing::TestWithParam<StepCase> {};

TEST_P(ScannerStep, MovesAsStated) {
    const StepCase& c = GetParam();
    Scanner scanner(c.text);
    // Set through the scanner rather than by cutting the text, so positions in the table count
    // from the beginning of the whole text.
    scanner.setPosition(c.start);
    bool succeeded = false;
    std::optional<std::string_view> captured;
    switch (c.step) {
        case Step::SkipTo: succeeded = scanner.skipTo(c.marker); break;
        case Step::Take: succeeded = scanner.take(c.marker); break;
        case Step::CaptureUpTo:
            captured = scanner.captureUpTo(c.marker);
            // An empty capture is reported as no value, never as an empty view, so having a value
            // is the same as success.
            succeeded = captured.has_value();
            break;
    }
    EXPECT_EQ(succeeded, c.succeeds);
    EXPECT_EQ(scanner.position(), c.end);
    EXPECT_EQ(scanner.remaining(), c.text.substr(c.end));
    EXPECT_EQ(scanner.isAtEnd(), c.end == c.text.size());
    // The second condition keeps a row that should have captured something, but did not, from
    // reading an empty optional. The mismatch was already reported by the check of succeeds.
    if (c.step == Step::CaptureUpTo && captured) {
        EXPECT_EQ(*captured, c.captured);
    }
}

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Steps, ScannerStep, testing::ValuesIn(stepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scanner, SetPositionStopsAtTheEnd) {
    Scanner scanner("abc");
    // A position beyond the text is cut to its length, here from 10 to 3, rather than refused.
    scanner.setPosition(10);
    EXPECT_TRUE(scanner.isAtEnd());
    EXPECT_EQ(scanner.position(), 3u);
}

TEST(Scanner, WalksTagsOneAfterAnother) {
    Scanner scanner("[ar:x]\n[00:01.00]a[00:02.00]b");
    // The marker is "[0" because the cursor already stands at a "[", where skipping to "[" would
    // fail. It passes over "[ar:x]" and the line break and stops at 7.
    ASSERT_TRUE(scanner.skipTo("[0"));
    std::string seen;
    // Each round reads one tag and the text up to the next "[". After "b" the cursor is at the
    // end, where take fails, and that ends the loop.
    while (scanner.take("[")) {
        // A tag that cannot be captured shows up as "?", while missing text after a tag counts as
        // empty, since two tags may follow each other directly.
        seen += std::string(scanner.captureUpTo("]").value_or("?")) + "=";
        scanner.take("]");
        seen += std::string(scanner.captureUpTo("[").value_or("")) + ";";
    }
    EXPECT_EQ(seen, "00:01.00=a;00:02.00=b;");
}

}  // namespace
