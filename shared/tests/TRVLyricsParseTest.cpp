/*
 * Feeds lyric texts, from fixture files or written inline, to a TRVLyrics document and checks the
 * timed lines, state and offset that reading them leaves behind. A test sets the text first, then
 * parses, and then compares the lines in a rendered "time|text" form. A table drives the plain
 * cases; the separate tests cover what one parse leaves for the next, such as a refusal that keeps
 * earlier lines or a rewrite that stays in the text. The later ones also check that lines live on
 * without their document and that a long text is read whole.
 */
#include "trv/TRVLyrics.h"

#include "TestData.h"

#include <gtest/gtest.h>

namespace {

std::string fixture(const std::string& name) { return platform::testing::sourceBytes("shared/tests/data/" + name); }

// "mm:ss.ff|text" for each line, so a table row reads like the lines it expects.
std::vector<std::string> rendered(const TRVLyricsTupleList& tuples) {
    // Minutes are not wrapped into hours, so a very late line reads like
    // "1501199875790:09.00|Edge". A blank line shows its single space after the bar.
    const platform::ClockFormatter clock;
    std::vector<std::string> lines;
    for (const auto& tuple : tuples) lines.push_back(clock.format(tuple->time()) + "|" + tuple->line());
    return lines;
}

using Lines = std::vector<std::string>;

struct ParseCase {
    const char* fixture;
    // In seconds, while the tag counts in thousandths: "[offset:500]" gives 0.5. A given offset
    // replaces the tag's instead of adding to it, so offset-tag.lrc starts at 00:01.50 by its tag
    // and at 00:01.00 with 0.0 given.
    std::optional<double> offset;  // parse(offset); none: parse()
    bool parsed;
    // Written as the bare number: 0 is TRV_LYRICS_STATE_OKAY and 2 is TRV_LYRICS_STATE_INVALID. A
    // new document holds 7, which a parse that finds no line leaves in place.
    int32_t state;
    double offsetAfter;
    Lines lines;
    // None means the list is not checked; an empty Lines means it must be empty. Where lines are
    // expected, the blank ones are gone and one blank line at 00:00.00 stands first: of the four
    // in blank-lines.lrc, "One" and "Four" remain behind it.
    std::optional<Lines> noSpaceLines;
};

const ParseCase parseCases[] = {
    {"header-tags-ignored.lrc", {}, true, 0, 0.0,
     {"00:01.00|One", "00:02.00|Two", "00:03.00|Three"}, {}},
    {"offset-tag.lrc", {}, true, 0, 0.5,
     {"00:01.50|One", "00:02.50|Two", "00:03.50|Three", "00:04.50|Four", "00:05.50|Five"}, {}},
    {"offset-tag.lrc", 0.0, true, 0, 0.0,
     {"00:01.00|One", "00:02.00|Two", "00:03.00|Three", "00:04.00|Four", "00:05.00|Five"}, {}},
    // Moved earlier only when further from zero than the offset's size; the sort keeps text order.
    {"negative-offset.lrc", -2.0, true, 0, -2.0,
     {"00:01.00|One", "00:01.00|Three", "00:02.00|Two", "00:02.00|Four"}, {}},
    {"tag-run.lrc", {}, true, 0, 0.0,
     {"00:05.00|Verse", "00:10.00|Chorus", "00:15.00|Bridge", "00:20.00|Chorus", "00:25.00|End"}, {}},
    {"tag-run-at-end.lrc", {}, true, 0, 0.0,
     {"00:05.00|Verse", "00:10.00|Chorus", "00:15.00|Bridge", "00:20.00|Chorus", "00:25.00|End"}, {}},
    {"blank-lines.lrc", {}, true, 0, 0.0,
     {"00:01.00|One", "00:02.00| ", "00:03.00| ", "00:04.00|Four"},
     Lines{"00:00.00| ", "00:01.00|One", "00:04.00|Four"}},
    {"broken-tag-run.lrc", {}, false, 5, 0.0, {}, Lines{}},
    {"header-tag-after-line-break.lrc", {}, true, 0, 0.0,
     {"00:01.00|One", "00:02.00| ", "00:03.00|Three"}, {}},
    // Every "]" became ".00]", the one in the lyric text too; the offset tag still reads 500.
    {"whole-seconds.lrc", {}, true, 0, 0.5,
     {"00:12.50|Twelve", "00:13.50|Thirteen .00]x", "00:14.50|Fourteen", "00:15.50|Fifteen"}, {}},
    {"whole-seconds-then-fraction.lrc", {}, true, 0, 0.0,
     {"00:12.00|Twelve", "00:14.00|Fourteen", "00:15.00|Fifteen"}, {}},
    {"invalid-time-format.lrc", {}, false, 6, 0.0, {}, Lines{}},
    {"bracket-inside-line.lrc", {}, true, 0, 0.0,
     {"00:01.00|Hello", "00:02.00|Two", "00:03.00|Three"}, {}},
    {"warning-texts.lrc", {}, true, 0, 0.0,
     {"00:01.00| ", "00:02.00| ", "00:03.00|Lyrics by   team", "00:04.00|Four"},
     Lines{"00:00.00| ", "00:03.00|Lyrics by   team", "00:04.00|Four"}},
    {"empty-tag.lrc", {}, true, 0, 0.0, {"00:01.00|One", "00:02.00|Two"}, {}},
    {"open-bracket-at-end.lrc", {}, true, 0, 0.0, {"00:01.00|One", "00:02.00|Two"}, {}},
    {"time-tag-unclosed-at-end.lrc", {}, true, 0, 0.0, {"00:01.00|One", "00:02.00|Two", "00:03.00| "}, {}},
    // Success without a line: the state stays what it was.
    {"no-time-tags.lrc", {}, true, 7, 0.0, {}, Lines{}},
    {"eight-brackets.lrc", {}, false, 2, 0.0, {}, Lines{}},
    {"eight-brackets.lrc", 1.0, false, 2, 0.0, {}, Lines{}},
    {"nine-brackets-one-in-a-line.lrc", {}, true, 0, 0.0,
     {"00:01.00|One", "00:02.00|Two", "00:03.00|Three", "00:04.00|Four", "00:05.00|Five"}, {}},
    // Times the clock cannot write are no time tags, also once the offset has moved them there.
    {"times-beyond-the-clock.lrc", {}, true, 0, 0.0, {"00:01.00|One", "00:02.00|Two", "1501199875790:09.00|Edge"}, {}},
    {"times-beyond-the-clock.lrc", 90071992547408.0, true, 0, 90071992547408.0, {"1501199875790:09.00|One"}, {}},
    {"crlf-line-ends.lrc", {}, true, 0, 0.0,
     {"00:01.00|One", "00:02.00| ", "00:03.00|中文歌词", "00:04.00|Four"},
     Lines{"00:00.00| ", "00:01.00|One", "00:03.00|中文歌词", "00:04.00|Four"}},
};

class LyricsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(LyricsParse, GivesTheLinesAndState) {
    const ParseCase& c = GetParam();
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(fixture(c.fixture));
    // Tests whether an offset is present, not its value, so 0.0 still calls parse(offset) and
    // overrides the tag.
    const bool parsed = c.offset ? lyrics->parse(*c.offset) : lyrics->parse();
    EXPECT_EQ(parsed, c.parsed);
    EXPECT_EQ(lyrics->state(), c.state);
    EXPECT_DOUBLE_EQ(lyrics->offset(), c.offsetAfter);
    EXPECT_EQ(rendered(lyrics->allTuples()), c.lines);
    if (c.noSpaceLines) {
        EXPECT_EQ(rendered(lyrics->noSpaceTuples()), *c.noSpaceLines);
    }
}

// GoogleTest wants unique names without dots or dashes. The extension and dashes go, and the row
// index keeps repeated fixtures apart: the two offset-tag.lrc rows become "offsettag1" and
// "offsettagWithOffset2".
INSTANTIATE_TEST_SUITE_P(Fixtures, LyricsParse, testing::ValuesIn(parseCases), [](const auto& info) {
    std::string name = info.param.fixture;
    name = name.substr(0, name.find('.'));
    std::erase(name, '-');
    return name + (info.param.offset ? "WithOffset" : "") + std::to_string(info.index);
});

TEST(LyricsParse, AbsentOrEmptyTextIsRefused) {
    for (const std::optional<std::string>& text : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setAbsoluteString(text);
        // A value neither parse would produce, so the last check shows that a refusal leaves the
        // offset alone, even when parse is given one.
        lyrics->setOffset(3.0);
        EXPECT_FALSE(lyrics->parse());
        EXPECT_FALSE(lyrics->parse(1.0));
        EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_INVALID);
        EXPECT_DOUBLE_EQ(lyrics->offset(), 3.0);
    }
}

// A text of the user's own is read whatever its count of "[", with its offset tag or the one
// given; parse() keeps the count's rule for downloads.
TEST(LyricsParse, AnOwnTextIsReadThoughShort) {
    const struct {
        const char* name;
        std::optional<std::string> text;
        std::optional<double> offset;
        bool parsed;
        int32_t state;
        Lines lines;
    } cases[] = {
        {"eight \"[\"", fixture("eight-brackets.lrc"), {}, true, TRV_LYRICS_STATE_OKAY,
         {"00:01.00|One", "00:02.00|Two", "00:03.00|Three", "00:04.00|Four", "00:05.00|Five"}},
        {"one line and its offset tag", "[offset:500]\n[00:01.00]One", {}, true, TRV_LYRICS_STATE_OKAY, {"00:01.50|One"}},
        {"an offset given", "[offset:500]\n[00:01.00]One", 2.0, true, TRV_LYRICS_STATE_OKAY, {"00:03.00|One"}},
        {"whole seconds", "[00:01]One\n[00:02]Two", {}, true, TRV_LYRICS_STATE_OKAY, {"00:01.00|One", "00:02.00|Two"}},
        {"a broken tag run", "[00:01.00][ar:x]One", {}, false, TRV_LYRICS_STATE_CANNOT_PARSE, {}},
        {"no time tag", "just words", {}, true, TRV_LYRICS_STATE_UNKNOWN, {}},
        {"empty", "", {}, false, TRV_LYRICS_STATE_INVALID, {}},
        {"absent", std::nullopt, {}, false, TRV_LYRICS_STATE_INVALID, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setAbsoluteString(c.text);
        // Passes the optional on as it is: none lets the text's own tag decide, so "[offset:500]"
        // moves 00:01.00 to 00:01.50, while 2.0 given moves it to 00:03.00.
        EXPECT_EQ(lyrics->parseOwnText(c.offset), c.parsed);
        EXPECT_EQ(lyrics->state(), c.state);
        EXPECT_EQ(rendered(lyrics->allTuples()), c.lines);
    }
    // The fixture that parseOwnText has just read in full is refused here, as eight "[" are too
    // few for parse(); nine are enough.
    auto download = TRVLyrics::lyrics();
    download->setAbsoluteString(fixture("eight-brackets.lrc"));
    EXPECT_FALSE(download->parse());
    EXPECT_EQ(download->state(), TRV_LYRICS_STATE_INVALID);
}

TEST(LyricsParse, WholeSecondRewriteStaysInTheText) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(fixture("whole-seconds.lrc"));
    ASSERT_TRUE(lyrics->parse());
    const std::string text = *lyrics->absoluteString();
    // The rewrite touches each "]" and not just those of time tags, so the offset and title tags
    // change as well.
    EXPECT_NE(text.find("[offset:500.00]"), std::string::npos);
    EXPECT_NE(text.find("[00:12.00]Twelve"), std::string::npos);
    EXPECT_NE(text.find("[ti:Whole.00]"), std::string::npos);
    // "500.00" still reads as 500 thousandths, so the rewrite does not alter the offset.
    EXPECT_DOUBLE_EQ(lyrics->parseOffset(), 0.5);
    // A second parse finds the fraction and rewrites nothing more.
    ASSERT_TRUE(lyrics->parse());
    EXPECT_EQ(*lyrics->absoluteString(), text);
}

TEST(LyricsParse, WarningStaysInTheText) {
    auto lyrics = TRVLyrics::lyrics();
    const std::string text = fixture("warning-texts.lrc");
    lyrics->setAbsoluteString(text);
    ASSERT_TRUE(lyrics->parse());
    // Unlike the whole-second rewrite, this parse must leave the stored text exactly as it was
    // set.
    EXPECT_EQ(*lyrics->absoluteString(), text);
}

TEST(LyricsParse, RefusalKeepsTheEarlierLines) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(fixture("tag-run.lrc"));
    ASSERT_TRUE(lyrics->parse());
    // Copies of the lists, taken before the text changes, to compare with after each refusal.
    const auto lines = lyrics->allTuples();
    const auto noSpace = lyrics->noSpaceTuples();
    // Each of these is refused with a different state (5, 6 and 2), so the rule is checked for
    // three kinds of refusal on the same document.
    for (const char* refused : {"broken-tag-run.lrc", "invalid-time-format.lrc", "eight-brackets.lrc"}) {
        lyrics->setAbsoluteString(fixture(refused));
        EXPECT_FALSE(lyrics->parse()) << refused;
        // The lists hold shared pointers, so equality means the very same line objects, not new
        // ones with equal text.
        EXPECT_EQ(lyrics->allTuples(), lines) << refused;
        EXPECT_EQ(lyrics->noSpaceTuples(), noSpace) << refused;
    }
}

TEST(LyricsParse, SuccessWithoutLinesEmptiesOnlyTheLines) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(fixture("tag-run.lrc"));
    ASSERT_TRUE(lyrics->parse());
    const auto noSpace = lyrics->noSpaceTuples();
    lyrics->setAbsoluteString(fixture("no-time-tags.lrc"));
    EXPECT_TRUE(lyrics->parse());
    EXPECT_TRUE(lyrics->allTuples().empty());
    // This list still comes from the earlier text: a parse that finds no lines empties allTuples
    // but does not rebuild it.
    EXPECT_EQ(lyrics->noSpaceTuples(), noSpace);
    // Left over from the first parse, as success without a line does not set the state.
    EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_OKAY);
}

TEST(LyricsParse, ReparseDropsAddedLinesAndMovesFromTheTags) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(fixture("offset-tag.lrc"));
    ASSERT_TRUE(lyrics->parse(1.0));
    // At 2.2 seconds it falls between "One" at 2.0 and "Two" at 3.0, so it would show up in the
    // middle if the next parse kept it.
    lyrics->addTuplesAndResort({TRVLyricsTuple::tupleWithTime(platform::ClockPoint::atSeconds(2.2), "Happy birthday")});
    ASSERT_EQ(lyrics->allTuples().size(), 6u);
    // Times are worked out from the tags again, not from the moved lines: "One" is at 1.0 + 1.0 =
    // 2.0 once more, not at 3.0.
    ASSERT_TRUE(lyrics->parse(1.0));
    EXPECT_EQ(rendered(lyrics->allTuples()),
              (Lines{"00:02.00|One", "00:03.00|Two", "00:04.00|Three", "00:05.00|Four", "00:06.00|Five"}));
}

TEST(LyricsParse, RunSharesTheTrimmedTextInTagOrder) {
    auto lyrics = TRVLyrics::lyrics();
    // The six leading tags bring the count of "[" to ten; the four time tags alone would be
    // refused. The run gives one line per tag, sorted by time, and the last tag, with no text
    // after it, gives a blank line.
    lyrics->setAbsoluteString("[a][b][c][d][e][f]\n[00:30.00][00:10.00][00:20.00]  La la \n[00:40.00]");
    ASSERT_TRUE(lyrics->parse());
    EXPECT_EQ(rendered(lyrics->allTuples()),
              (Lines{"00:10.00|La la", "00:20.00|La la", "00:30.00|La la", "00:40.00| "}));
}

// The parsed lines share the text they were read from: they must keep it, and take texts of
// their own, after the document has gone.
TEST(LyricsParse, ParsedLinesOutliveTheirDocumentAndTakeTextsOfTheirOwn) {
    TRVLyricsTupleList lines;
    {
        auto lyrics = TRVLyrics::lyrics();
        // Six header tags and three time tags make nine "[", the fewest that parse() is shown to
        // accept.
        lyrics->setAbsoluteString("[ti:a][ar:b][al:c][by:d][re:e][ve:f]\n[00:01.00]One\n[00:02.00]\n[00:03.00] Three ");
        ASSERT_TRUE(lyrics->parse());
        // These pointers share ownership of the block that holds the lines, and the block holds
        // the source text, so both remain when the document goes at the end of this scope.
        lines = lyrics->allTuples();
    }
    ASSERT_EQ(rendered(lines), (Lines{"00:01.00|One", "00:02.00| ", "00:03.00|Three"}));
    const struct {
        size_t line;
        const char* text;
        bool blank;
    } changes[] = {
        {0, "\t ", true},
        {1, "Two", false},
        {2, "", true},
        {2, "Three again", false},
    };
    for (const auto& change : changes) {
        lines[change.line]->setLine(change.text);
        // The text comes back untrimmed, so "\t " stays as given although it counts as blank.
        EXPECT_EQ(lines[change.line]->line(), change.text);
        EXPECT_EQ(lines[change.line]->isBlank(), change.blank) << change.text;
    }
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setTuples(lines);
    lyrics->prepareNoSpaceTuples();
    EXPECT_EQ(rendered(lyrics->noSpaceTuples()), (Lines{"00:00.00| ", "00:02.00|Two", "00:03.00|Three again"}));
}

// Every blank line holds one space; reading a long text makes them all.
TEST(LyricsParse, ManyLinesWithBlankOnesAmongThem) {
    std::string text = "[ti:Many]\n";
    Lines expected;
    // Each third second is blank, starting with 0, which makes 1000 blank lines and 2000 with
    // text.
    for (int second = 0; second < 3000; ++second) {
        const std::string clock = platform::ClockFormatter().format(platform::ClockPoint::atSeconds(second));
        const bool blank = second % 3 == 0;
        // The blank ones hold a space and a CRLF in the source, which must be trimmed away and
        // come back as the single space expected below.
        text += "[" + clock + "]" + (blank ? " \r\n" : "Line " + std::to_string(second) + "\n");
        expected.push_back(clock + "|" + (blank ? " " : "Line " + std::to_string(second)));
    }
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(text);
    ASSERT_TRUE(lyrics->parse());
    EXPECT_EQ(rendered(lyrics->allTuples()), expected);
    // The one blank line put first, then the 2000 lines with text.
    EXPECT_EQ(lyrics->noSpaceTuples().size(), 1u + 2000u);
}

}  // namespace
