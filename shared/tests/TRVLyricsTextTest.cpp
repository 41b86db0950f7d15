/*
 * Checks the steps that work on the raw text: whether it counts as lyrics, which offset its tag
 * gives, how warnings are blanked and how whole-second time tags are detected. Documents come from
 * withText and are not parsed here, so each step is called by itself. Tidying returns a changed
 * copy, while format detection may rewrite the stored text and set the state, so the tests also
 * look at the stored text after either call.
 */
#include "trv/TRVLyrics.h"

#include "platform/text/Scanner.h"
#include "trv/TRVRetriever.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Takes an optional so that a case can set no text at all as well as an empty one.
std::shared_ptr<TRVLyrics> withText(std::optional<std::string> text) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(std::move(text));
    return lyrics;
}

// Nine "[" are needed, wherever they stand and whether or not they are closed. The fifth case has
// 4 + 4 = 8 and is refused; the "[i]" inside the last lyric line of the sixth makes nine.
TEST(LyricsText, ValidityCountsOpeningBrackets) {
    const struct {
        std::optional<std::string> text;
        bool valid;
    } cases[] = {
        {std::nullopt, false},
        {"", false},
        {"[[[[[[[[", false},
        {"[[[[[[[[[", true},
        {"[a]\n[b]\n[c]\n[d]\n[00:01.00]e\n[00:02.00]f\n[00:03.00]g\n[00:04.00]h", false},
        {"[a]\n[b]\n[c]\n[d]\n[00:01.00]e\n[00:02.00]f\n[00:03.00]g\n[00:04.00]h [i]", true},
        {"no brackets at all, but long enough to be a text", false},
    };
    for (const auto& c : cases) EXPECT_EQ(withText(c.text)->isLyricsValid(), c.valid) << c.text.value_or("(none)");
}

// The tag holds milliseconds, so 500 gives 0.5. Its name matches in any case, white space before
// the number is skipped, and reading ends at the first character that does not fit: "300ms" gives
// 0.3 and "1e3" reads as 1, giving 0.001. The first offset tag wins, a missing "]" is accepted,
// and a value without a usable number gives 0.
TEST(LyricsText, OffsetTagGivesSeconds) {
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"[offset:500]", 0.5},
        {"[offset:-250]", -0.25},
        {"[OFFSET:500]", 0.5},
        {"[Offset:+1500]", 1.5},
        {"[offset: \n 120]", 0.12},
        {"[offset:12.5]", 0.0125},
        {"[offset:.5]", 0.0005},
        {"[offset:300ms]", 0.3},
        {"[offset:1e3]", 0.001},
        {"[offset:abc]", 0.0},
        {"[offset:]", 0.0},
        {"[offset:   ]", 0.0},
        {"[offset:-]", 0.0},
        {"[offset:inf]", 0.0},
        {"[offset:nan]", 0.0},
        {"[offset:700", 0.7},
        {"[offset:", 0.0},
        {"[00:01.00]a[offset:100]b[offset:900]", 0.1},
        {"[ti:x][ar:y]", 0.0},
        {"[offset:1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000]",
         0.0},
        // Beyond the 2^53 ms a tag holds exactly: no offset, rather than lines thrown off the clock.
        {"[offset:9007199254740992]", 9007199254740.992},
        {"[offset:-9007199254740994]", 0.0},
        {"[offset:100000000000000000000]", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(withText(c.text)->parseOffset(), c.seconds) << c.text;
    EXPECT_DOUBLE_EQ(withText(std::nullopt)->parseOffset(), 0.0);
}

TEST(LyricsText, TidyingBlanksEveryWarningAndKeepsTheText) {
    const auto warnings = TRVRetriever::warnningStrings();
    // The texts are indexed up to 2 below, so a shorter list has to end the test here.
    ASSERT_EQ(warnings.size(), 3u);
    const std::string text = "[00:01.00]" + warnings[0] + "\n[00:02.00]x" + warnings[1] + "y" + warnings[2] +
                             "z\n[00:03.00]" + warnings[2] + warnings[2];
    auto lyrics = withText(text);
    // Each warning becomes one space of its own: the two side by side in the last line leave two
    // spaces.
    EXPECT_EQ(lyrics->tidiedAbsoluteString(), "[00:01.00] \n[00:02.00]x y z\n[00:03.00]  ");
    EXPECT_EQ(*lyrics->absoluteString(), text);
    EXPECT_EQ(withText("no warning")->tidiedAbsoluteString(), "no warning");
    EXPECT_EQ(withText(std::nullopt)->tidiedAbsoluteString(), "");
}

// The warning list is made once per process; first calls from two threads at once must agree.
TEST(LyricsText, TidyingFromTwoThreadsAtOnce) {
    const std::string text = "a" + TRVRetriever::warnningStrings()[2] + "b";
    auto lyrics = withText(text);
    std::string first, second;
    std::thread other([&] { first = lyrics->tidiedAbsoluteString(); });
    second = lyrics->tidiedAbsoluteString();
    // The other thread writes first, so it may be read only after the join.
    other.join();
    EXPECT_EQ(first, "a b");
    EXPECT_EQ(second, "a b");
}

// The first "[0" decides. If its tag has no fraction, every "]" in the stored text becomes ".00]",
// so a later tag that already had one ends up as "[00:02.00.00]". A malformed or unclosed first
// tag is refused with state 6; otherwise the state stays at the 7 of a new document.
TEST(LyricsText, FormatDetectionLooksAtTheFirstTimeTagOnly) {
    const struct {
        const char* text;
        bool accepted;
        const char* textAfter;  // nullptr: unchanged
        int32_t state;
    } cases[] = {
        {"[ti:a]\n[00:01.00]x\n[00:02]y", true, nullptr, 7},
        {"[ti:a]\n[00:01]x]\n[00:02.00]y", true, "[ti:a.00]\n[00:01.00]x.00]\n[00:02.00.00]y", 7},
        {"[ti:a]\n[0a:bc]x\n[00:02.00]y", false, nullptr, 6},
        {"[ti:a]\n[00:01.00.00]x", false, nullptr, 6},
        {"[ti:a]\n[01:2]x", true, "[ti:a.00]\n[01:2.00]x", 7},
        {"[ti:a]\n[1:02]x", true, nullptr, 7},  // no "[0": nothing to detect
        {"[ti:a] no time tag", true, nullptr, 7},
        {"[ti:a][0", false, nullptr, 6},
        {"[ti:a][0]", false, nullptr, 6},
    };
    for (const auto& c : cases) {
        auto lyrics = withText(c.text);
        const std::string tidied = lyrics->tidiedAbsoluteString();
        platform::Scanner scanner(tidied);
        // Starting at the end shows that detection does not rely on where the scanner was left:
        // the first tag must still be found.
        scanner.setPosition(tidied.size());
        EXPECT_EQ(lyrics->detectTimeFormat(scanner), c.accepted) << c.text;
        EXPECT_EQ(*lyrics->absoluteString(), c.textAfter ? c.textAfter : c.text) << c.text;
        EXPECT_EQ(lyrics->state(), c.state) << c.text;
    }
}

}  // namespace
