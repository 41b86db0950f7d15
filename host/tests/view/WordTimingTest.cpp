/*
 * Checks how word tags are read out of a line and how the times found are then used. Reading gives
 * the bare text and the byte offset and time of each word, and the later tests build on that
 * result to ask for the progress at a moment or for the list of words with their ends. In both
 * uses the caller passes the end of the line, which counts only when no end tag closes the last
 * word.
 */
#include "view/WordTiming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo {
namespace {

// A word's begin is a byte offset into `text`, not into `line`. In the Chinese case each character
// takes three bytes, so the tags after one and after three characters give 3 and 9.
struct ReadCase {
    std::string line;
    std::string text;
    std::vector<WordTiming::Word> words;
};

// A tag that breaks the form stays in the text as written: 61 seconds, a single seconds digit, or
// no closing bracket. In "<<00:01.00>x" the first bracket is plain text, so the word begins at 1.
TEST(WordTiming, ReadsTheTagsOutOfTheLine) {
    const ReadCase cases[] = {
        {"plain line", "plain line", {}},
        {"<00:01.00>Hello <00:01.50>world", "Hello world", {{0, 1.0}, {6, 1.5}}},
        {"<00:01.00>Hi <00:02.25>", "Hi ", {{0, 1.0}, {3, 2.25}}},
        {"<01:02.5>a", "a", {{0, 62.5}}},
        {"<00:03.125>b", "b", {{0, 3.125}}},
        {"<00:03>c", "c", {{0, 3.0}}},
        {"<00:03:50>d", "d", {{0, 3.5}}},
        {"a < b <00:61.00> c", "a < b <00:61.00> c", {}},
        {"<0:1.0>x", "<0:1.0>x", {}},
        {"<00:01.00", "<00:01.00", {}},
        {"<<00:01.00>x", "<x", {{1, 1.0}}},
        {"河<00:05.00>上的<00:06.00>灯", "河上的灯", {{3, 5.0}, {9, 6.0}}},
        {"", "", {}},
    };
    for (const ReadCase& c : cases) {
        const WordTiming timing = WordTiming::read(c.line);
        EXPECT_EQ(timing.text, c.text) << c.line;
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(timing.words.size(), c.words.size()) << c.line;
        for (size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(timing.words[i].begin, c.words[i].begin) << c.line;
            EXPECT_DOUBLE_EQ(timing.words[i].seconds, c.words[i].seconds) << c.line;
        }
    }
}

// `done` and `next` are byte offsets that bound the word being sung, and `fraction` is how much of
// that word is over.
struct ProgressCase {
    double seconds;
    size_t done;
    size_t next;
    double fraction;
};

TEST(WordTiming, TellsHowFarTheSingingHasCome) {
    // "Hello " from 1.0, "big " from 2.0, "world" from 3.0 to the tag at 5.0.
    const WordTiming timing = WordTiming::read("<00:01.00>Hello <00:02.00>big <00:03.00>world<00:05.00>");
    const ProgressCase cases[] = {
        {0.5, 0, 0, 0.0},    // before the first word
        {1.0, 0, 6, 0.0},    // the first word begins
        {1.5, 0, 6, 0.5},
        {2.0, 6, 10, 0.0},
        {4.0, 10, 15, 0.5},
        {5.0, 15, 15, 1.0},  // the end tag: all sung
        {9.0, 15, 15, 1.0},
    };
    for (const ProgressCase& c : cases) {
        // The line end of 10.0 must have no effect, as the end tag closes "world": at 4.0 the
        // fraction is (4 - 3) / (5 - 3) = 0.5, where 10.0 would give 1/7.
        const auto progress = timing.progressAt(c.seconds, 10.0);
        EXPECT_EQ(progress.done, c.done) << c.seconds;
        EXPECT_EQ(progress.next, c.next) << c.seconds;
        EXPECT_DOUBLE_EQ(progress.fraction, c.fraction) << c.seconds;
    }
}

TEST(WordTiming, TheLastWordWithoutAnEndTagLastsUntilTheNextLine) {
    const WordTiming timing = WordTiming::read("<00:01.00>one <00:02.00>two");
    // "two" starts at 2.0 and takes the line end 4.0 as its own, so at 3.0 it is half sung.
    const auto progress = timing.progressAt(3.0, 4.0);
    EXPECT_EQ(progress.done, 4u);
    EXPECT_EQ(progress.next, 7u);
    EXPECT_DOUBLE_EQ(progress.fraction, 0.5);
    // A next line that begins before the word leaves it sung whole.
    EXPECT_DOUBLE_EQ(timing.progressAt(3.0, 1.0).fraction, 1.0);
}

TEST(WordTiming, EachWordRunsToTheNextOneOrTheEndOfTheLine) {
    using Sung = std::vector<WordTiming::Sung>;
    // An end tag wins over the line end (2.5, not 4.0), a line end before the last word gives that
    // word no length (2.0 to 2.0), and text before the first tag belongs to no word.
    const struct {
        const char* line;
        double end;
        Sung words;
    } cases[] = {
        {"<00:01.00>one <00:02.00>two<00:02.50>", 4.0, {{"one ", 1.0, 2.0}, {"two", 2.0, 2.5}}},
        {"<00:01.00>one <00:02.00>two", 4.0, {{"one ", 1.0, 2.0}, {"two", 2.0, 4.0}}},
        {"<00:01.00>one <00:02.00>two", 1.5, {{"one ", 1.0, 2.0}, {"two", 2.0, 2.0}}},
        {"intro <00:01.00>one", 3.0, {{"one", 1.0, 3.0}}},
        {"no tags", 3.0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(WordTiming::read(c.line).sungWords(c.end), c.words) << c.line;
}

}  // namespace
}  // namespace quillo
