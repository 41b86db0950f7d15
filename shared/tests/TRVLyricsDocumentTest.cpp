/*
 * Checks the lyrics document as a container: its starting values, state keys, line lists, copying,
 * log output and thread behaviour. A document keeps two lists, one with all lines and one that
 * opens with a blank line at time zero and leaves out the blank lines; needsSpaces decides which
 * of them tuples() returns. addTuplesAndResort sorts the first, rebuilds the second and sets the
 * state to okay, while setTuples only replaces the first. Several tests depend on that difference,
 * and on the order in which lines, flags and state are set.
 */
#include "trv/TRVLyrics.h"

#include "platform/log/SystemLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

namespace {

using platform::ClockPoint;

std::shared_ptr<TRVLyricsTuple> at(double seconds, std::string text) {
    return TRVLyricsTuple::tupleWithTime(ClockPoint::atSeconds(seconds), std::move(text));
}

// Reduces a list to its texts in list order, blank lines included, so expectations can be written
// as plain strings.
std::vector<std::string> texts(const TRVLyricsTupleList& tuples) {
    std::vector<std::string> result;
    for (const auto& tuple : tuples) result.push_back(tuple->line());
    return result;
}

// The no-space list is empty too: its leading zero line appears only when the list is built, not
// when the document is created.
TEST(LyricsDocument, StartsUnknownAndEmpty) {
    auto lyrics = TRVLyrics::lyrics();
    EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_UNKNOWN);
    EXPECT_DOUBLE_EQ(lyrics->offset(), 0.0);
    EXPECT_DOUBLE_EQ(lyrics->duration(), 0.0);
    EXPECT_TRUE(lyrics->isIntact());
    EXPECT_TRUE(lyrics->needsSpaces());
    EXPECT_FALSE(lyrics->absoluteString());
    EXPECT_FALSE(lyrics->url());
    EXPECT_TRUE(lyrics->allTuples().empty());
    EXPECT_TRUE(lyrics->noSpaceTuples().empty());
}

// A state number is the index of its key. States 5 and 6 share one key, so a key cannot be turned
// back into a state.
TEST(LyricsDocument, StateKeys) {
    const std::vector<std::string> keys = {
        "lyrics.statue.ok",        "lyrics.statue.useless",         "lyrics.statue.invalid",
        "lyrics.statue.retriving", "lyrics.statue.retrieve.failed", "lyrics.statue.invalid.time.format",
        "lyrics.statue.invalid.time.format", "lyrics.statue.unknown"};
    EXPECT_EQ(TRVLyrics::states(), keys);
    for (int32_t state = 0; state < 8; ++state) EXPECT_EQ(TRVLyrics::describeState(state), keys[state]);
    // Tries the values just outside both ends and the int32 extremes, which must give the unknown
    // key and not index outside the list.
    for (int32_t outside : {-1, 8, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(TRVLyrics::describeState(outside), "lyrics.statue.unknown") << outside;
    }
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setState(TRV_LYRICS_STATE_CANNOT_PARSE);
    EXPECT_EQ(lyrics->describeState(), "lyrics.statue.invalid.time.format");
}

// An empty addition leaves the state unknown and does not even create the zero line, unlike the
// addition of a single blank line below.
TEST(LyricsDocument, AddingNothingChangesNothing) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->addTuplesAndResort({});
    EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_UNKNOWN);
    EXPECT_TRUE(lyrics->noSpaceTuples().empty());
}

TEST(LyricsDocument, AddingLinesSortsStablyAndRebuildsTheNoSpaceList) {
    // existing goes in through setTuples and added through addTuplesAndResort; all and noSpace are
    // the texts expected in the two lists afterwards.
    struct Case {
        const char* name;
        TRVLyricsTupleList existing;
        TRVLyricsTupleList added;
        std::vector<std::string> all;
        std::vector<std::string> noSpace;
    };
    // On equal times, existing lines come before added ones and each group keeps its order: a at 1
    // and b at 2, joined by c at 2, d at 1 and e at 2, give a, d, b, c, e. In the case of one
    // blank line both lists read " ", but the no-space entry is the zero line, not the line added
    // at 3 s.
    const Case cases[] = {
        {"one line", {}, {at(3, "Hi")}, {"Hi"}, {" ", "Hi"}},
        {"one blank line", {}, {at(3, " ")}, {" "}, {" "}},
        {"equal times keep order", {at(1, "a"), at(2, "b")}, {at(2, "c"), at(1, "d"), at(2, "e")},
         {"a", "d", "b", "c", "e"}, {" ", "a", "d", "b", "c", "e"}},
        {"unsorted existing lines", {at(5, "late"), at(1, "early")}, {at(3, "mid")},
         {"early", "mid", "late"}, {" ", "early", "mid", "late"}},
        {"blank lines dropped", {at(1, "a")}, {at(2, " "), at(3, "\t\n"), at(4, "d")},
         {"a", " ", "\t\n", "d"}, {" ", "a", "d"}},
        {"later times among earlier lines", {}, {at(1, "a"), at(9, "x"), at(2, "b"), at(9, "y"), at(3, "c"), at(5, "m"), at(4, "d")},
         {"a", "b", "c", "d", "m", "x", "y"}, {" ", "a", "b", "c", "d", "m", "x", "y"}},
        {"all backwards, equal times in order", {}, {at(3, "c"), at(2, "b"), at(2, "b2"), at(1, "a")},
         {"a", "b", "b2", "c"}, {" ", "a", "b", "b2", "c"}},
        {"a time that is no number goes last", {at(2, "b")}, {at(std::nan(""), "n"), at(1, "a"), at(3, "c")},
         {"a", "b", "c", "n"}, {" ", "a", "b", "c", "n"}},
    };
    for (const Case& c : cases) {
        auto lyrics = TRVLyrics::lyrics();
        // setTuples does not sort, so the unsorted case really reaches the merge out of order and
        // shows that the whole list is sorted, not just the added part.
        lyrics->setTuples(c.existing);
        lyrics->addTuplesAndResort(c.added);
        EXPECT_EQ(texts(lyrics->allTuples()), c.all) << c.name;
        EXPECT_EQ(texts(lyrics->noSpaceTuples()), c.noSpace) << c.name;
        EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_OKAY) << c.name;
        // The time tells the leading blank apart from a blank song line that was wrongly kept.
        EXPECT_EQ(lyrics->noSpaceTuples().front()->time(), ClockPoint::zero()) << c.name;
    }
}

// Small lists come out of an unstable sort in order anyway; a song's worth of lines does not.
TEST(LyricsDocument, EqualTimesKeepTheirOrderInALongSong) {
    const struct {
        const char* name;
        int seconds;     // one song line at each whole second from 0
        int perSecond;   // lines added later at each of those seconds
    } cases[] = {
        {"a second voice at every line", 150, 1},
        {"three added lines at every line", 100, 3},
        {"a long song, one added line each", 400, 1},
    };
    // Songs and additions are built in step with the expected order. With three additions a
    // second, second 0 gives "song 0", "added 0.0", "added 0.1", "added 0.2", and 100 seconds make
    // 400 lines.
    for (const auto& c : cases) {
        TRVLyricsTupleList song;
        TRVLyricsTupleList added;
        std::vector<std::string> expected;
        for (int second = 0; second < c.seconds; ++second) {
            song.push_back(at(second, "song " + std::to_string(second)));
            expected.push_back("song " + std::to_string(second));
            for (int extra = 0; extra < c.perSecond; ++extra) {
                const std::string text = "added " + std::to_string(second) + "." + std::to_string(extra);
                added.push_back(at(second, text));
                expected.push_back(text);
            }
        }
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setTuples(song);
        // The additions arrive as one block after the song, so each has to move up to its second
        // without passing the song line there or an earlier addition.
        lyrics->addTuplesAndResort(added);
        EXPECT_EQ(texts(lyrics->allTuples()), expected) << c.name;
    }
}

// Both lists point to the same line objects, so a change to a line through one list shows in the
// other. The line sits at index 1 of the no-space list because the zero line takes index 0.
TEST(LyricsDocument, ListsShareTheLineObjects) {
    auto lyrics = TRVLyrics::lyrics();
    const auto line = at(1, "shared");
    lyrics->addTuplesAndResort({line});
    EXPECT_EQ(lyrics->allTuples().at(0), line);
    EXPECT_EQ(lyrics->noSpaceTuples().at(1), line);
}

// setTuples replaces the full list and nothing else: no sorting, no rebuilding of the no-space
// list and no change of state. Code that needs the other list in step must rebuild it itself.
TEST(LyricsDocument, SetTuplesStoresExactlyTheList) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->addTuplesAndResort({at(9, "kept")});
    // Holds the zero line and "kept", which must outlast the replacement of the full list.
    const auto noSpace = lyrics->noSpaceTuples();
    lyrics->setState(TRV_LYRICS_STATE_USELESS);
    const TRVLyricsTupleList unsorted = {at(5, "b"), at(1, "a"), at(3, " ")};
    lyrics->setTuples(unsorted);
    EXPECT_EQ(lyrics->allTuples(), unsorted);
    EXPECT_EQ(lyrics->noSpaceTuples(), noSpace);
    EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_USELESS);
}

TEST(LyricsDocument, ActiveListFollowsNeedsSpaces) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->addTuplesAndResort({at(1, "a"), at(2, " ")});
    EXPECT_EQ(lyrics->tuples(), lyrics->allTuples());
    lyrics->setNeedsSpaces(false);
    EXPECT_EQ(lyrics->tuples(), lyrics->noSpaceTuples());
}

// With needsSpaces off, the no-space list is the active one and becomes the copy's full list as
// well, so the blank line at 2 s does not reach the copy.
TEST(LyricsDocument, CopyTakesTheActiveListAndEveryField) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString("[00:01.00]a");
    lyrics->setUrl(platform::URL::parse("http://www.qianqian.localhost:8080/lrc/1.lrc"));
    lyrics->addTuplesAndResort({at(1, "a"), at(2, " "), at(3, "c")});
    lyrics->setNeedsSpaces(false);
    lyrics->setIsIntact(false);
    // Set after the lines are added, because adding puts the state to okay.
    lyrics->setState(TRV_LYRICS_STATE_RETRIEVING);
    lyrics->setOffset(-1.5);
    lyrics->setDuration(201.5);

    const auto copy = lyrics->copy();
    ASSERT_NE(copy, lyrics);
    // The lists compare by pointer, so the copy has its own list but shares the line objects.
    EXPECT_EQ(copy->allTuples(), lyrics->noSpaceTuples());  // zero tuple and non-blank lines
    EXPECT_EQ(texts(copy->allTuples()), (std::vector<std::string>{" ", "a", "c"}));
    EXPECT_EQ(copy->noSpaceTuples(), lyrics->noSpaceTuples());
    EXPECT_FALSE(copy->needsSpaces());
    EXPECT_FALSE(copy->isIntact());
    EXPECT_EQ(copy->absoluteString(), lyrics->absoluteString());
    EXPECT_EQ(copy->url(), lyrics->url());
    EXPECT_EQ(copy->state(), TRV_LYRICS_STATE_RETRIEVING);
    EXPECT_DOUBLE_EQ(copy->offset(), -1.5);
    EXPECT_DOUBLE_EQ(copy->duration(), 201.5);

    // The copy is its own document from now on.
    copy->setAbsoluteString("changed");
    // Adding sorts and rebuilds the copy's lists; the original must still hold its three lines,
    // the blank one included.
    copy->addTuplesAndResort({at(4, "d")});
    EXPECT_EQ(*lyrics->absoluteString(), "[00:01.00]a");
    EXPECT_EQ(lyrics->allTuples().size(), 3u);
}

// needsSpaces is on by default, so here the full list is the active one and the blank line is
// copied along.
TEST(LyricsDocument, CopyWithSpacesTakesAllLines) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->addTuplesAndResort({at(1, "a"), at(2, " ")});
    EXPECT_EQ(lyrics->copy()->allTuples(), lyrics->allTuples());
}

TEST(LyricsDocument, DescribeWritesItsLines) {
    // prepare brings a new document into the wanted condition, and lines is the exact log output
    // expected from describe().
    struct Case {
        const char* name;
        std::function<void(TRVLyrics&)> prepare;
        std::vector<std::string> lines;
    };
    // An absent URL or text writes no line, while an empty text writes length 0. The count is that
    // of the full list, so it is 2 even with needsSpaces off. The length counts UTF-16 units: two
    // letters, two ideographs and an emoji make 2 + 2 + 2 = 6.
    const Case cases[] = {
        {"new document", [](TRVLyrics&) {}, {"[Lyrics.isIntact] 1", "[Lyrics.tuples.count] 0"}},
        {"everything",
         [](TRVLyrics& l) {
             l.setIsIntact(false);
             l.setUrl(platform::URL::parse("http://www.qianqian.localhost/a.lrc"));
             l.setAbsoluteString("ab中文😀");  // 😀 takes two UTF-16 units
             l.addTuplesAndResort({at(1, "a"), at(2, " ")});
             l.setNeedsSpaces(false);
         },
         {"[Lyrics.isIntact] 0", "[Lyrics.url] http://www.qianqian.localhost/a.lrc",
          "[Lyrics.absoluteString.length] 6", "[Lyrics.tuples.count] 2"}},
        {"empty text", [](TRVLyrics& l) { l.setAbsoluteString(""); },
         {"[Lyrics.isIntact] 1", "[Lyrics.absoluteString.length] 0", "[Lyrics.tuples.count] 0"}},
    };
    for (const Case& c : cases) {
        auto lyrics = TRVLyrics::lyrics();
        c.prepare(*lyrics);
        // Capturing starts after prepare, so only what describe() writes is compared.
        platform::SystemLog::Capture capture;
        lyrics->describe();
        EXPECT_EQ(capture.lines(), c.lines) << c.name;
    }
}

// Run under ThreadSanitizer: a get and a set from two threads are each one step.
TEST(LyricsDocument, AccessorsAreAtomic) {
    auto lyrics = TRVLyrics::lyrics();
    // Each text repeats a single letter, so a read that mixed two writes would equal neither of
    // them.
    const std::string a(100, 'a'), b(100, 'b');
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            lyrics->setAbsoluteString(i % 2 ? a : b);
            // Each list set here has one line, so a reader may find none or one, but not more.
            lyrics->setTuples({at(i, "x")});
            lyrics->setState(i % 8);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const auto text = lyrics->absoluteString();
        // The reader may run before the first write, when there is no text yet.
        if (text) {
            EXPECT_TRUE(*text == a || *text == b);
        }
        EXPECT_LE(lyrics->allTuples().size(), 1u);
        EXPECT_LT(lyrics->state(), 8);
    }
    // The thread uses the document and both texts by reference, so it must end before they go out
    // of scope.
    writer.join();
}

}  // namespace
