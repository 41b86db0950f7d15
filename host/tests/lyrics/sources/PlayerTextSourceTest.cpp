// The player's own lyrics (xesam:asText): timed when they are LRC text, plain otherwise.
#include "lyrics/sources/PlayerTextSource.h"
#include "trv/TRVLyrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using quillo::lyrics::LyricsLookup;
using quillo::lyrics::PlayerTextSource;
using quillo::lyrics::TrackInfo;
using testing::HasSubstr;

// Nine "[" at least: the parser takes fewer for no lyrics at all.
const std::string shifted = "[offset:500]\n[ti:a]\n[ar:b]\n[al:c]\n[by:d]\n[re:e]\n[ve:f]\n[la:g]\n[00:01.00]Shifted\n";
// Nine "[" as well, five of them on timed lines. The control character cases put one more timed
// line in front of it.
const std::string lrc = "[ti:Evening]\n[ar:Test]\n[al:Tones]\n[by:quillo]\n[00:01.50]First line\n[00:04.00]Second line\n"
                        "[00:06.00]Third line\n[00:08.00]Fourth line\n[00:10.00]Last line\n";

TEST(PlayerTextSource, TakesLrcTextAsTimedAndOtherTextAsPlain) {
    const struct {
        std::string text;
        bool timed;
    } cases[] = {
        {lrc, true},
        {shifted, true},
        {"Just the words\nof a song\n", false},
        {"[Chorus]\nwords in brackets [x] [y] [z] [a] [b] [c] [d]\n", false},  // valid, yet no time tag
    };
    for (const auto& c : cases) {
        TrackInfo track;
        track.asText = c.text;
        LyricsLookup lookup;
        const auto found = PlayerTextSource().lyricsFor(track, lookup);
        ASSERT_TRUE(found.has_value()) << c.text;
        EXPECT_EQ(found->source, "player");
        EXPECT_EQ(found->origin, "xesam:asText");
        EXPECT_EQ(found->text.text, c.text);
        // Text without a time tag is still an answer and keeps its words unchanged; it just has no
        // timed lines. The words in brackets show that "[" alone does not make a text timed.
        EXPECT_EQ(found->isTimed(), c.timed) << c.text;
        EXPECT_FALSE(found->ownFile.has_value());
        EXPECT_TRUE(lookup.notes.empty());
    }
}

TEST(PlayerTextSource, TimedLinesKeepTheirTimes) {
    TrackInfo track;
    track.asText = shifted;
    LyricsLookup lookup;
    const auto found = PlayerTextSource().lyricsFor(track, lookup);
    // Asserted, not merely expected, because the lines below read through found and its lyrics.
    ASSERT_TRUE(found && found->isTimed());
    EXPECT_DOUBLE_EQ(found->lyrics->offset(), 0.5);
    ASSERT_EQ(found->lyrics->allTuples().size(), 1u);
    // The offset tag is in milliseconds, so 500 is 0.5 seconds. It is added to the line's own
    // time: 1.0 + 0.5 = 1.5, and a positive offset makes the line later.
    EXPECT_DOUBLE_EQ(found->lyrics->allTuples()[0]->time().seconds(), 1.5);
}

TEST(PlayerTextSource, GivesNothingForNoTextOrABlankOne) {
    // No text, an empty one and one of white space alone are all the same to the source: the
    // player has no lyrics. This is no error, so there is no note.
    for (const std::optional<std::string>& text : {std::optional<std::string>(), std::optional<std::string>(""),
                                                   std::optional<std::string>(" \n\t\r\n")}) {
        TrackInfo track;
        track.asText = text;
        LyricsLookup lookup;
        EXPECT_FALSE(PlayerTextSource().lyricsFor(track, lookup).has_value());
        EXPECT_TRUE(lookup.notes.empty());
    }
}

// Here the player did give something, so the refusal is told. 2 << 20 is 2 MiB, over the size
// limit. The byte E9 opens a sequence of three bytes in UTF-8, which the newline after it cannot
// continue. A zero byte is refused with the same words, and the length 14 keeps it inside the
// string.
TEST(PlayerTextSource, SkipsTextNoLyricsCanBeWithANote) {
    const struct {
        std::string text;
        const char* note;
    } cases[] = {
        {std::string(2 << 20, 'a'), "larger than"},
        {"[00:01.00]caf\xE9\n", "not UTF-8 text"},  // Latin-1, not UTF-8
        {std::string("[00:01.00]a\0b\n", 14), "not UTF-8 text"},
    };
    for (const auto& c : cases) {
        TrackInfo track;
        track.asText = c.text;
        LyricsLookup lookup;
        EXPECT_FALSE(PlayerTextSource().lyricsFor(track, lookup).has_value()) << c.note;
        ASSERT_EQ(lookup.notes.size(), 1u) << c.note;
        EXPECT_THAT(lookup.notes[0], HasSubstr(c.note));
    }
}

// Only the control characters themselves go, and what followed them stays as ordinary text: ESC is
// dropped from the colour code and "[0m" remains. U+009B and U+0085 are controls too, though UTF-8
// writes them as two bytes, so "a", "31mb" and "c" close up to "a31mbc". Line ends are kept, as
// the lyrics need them.
TEST(PlayerTextSource, DropsControlCharactersAndKeepsTheLyrics) {
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"[00:01.00]red\x1B[0m\x07\n" + lrc, "[00:01.00]red[0m\n" + lrc},
        {"[00:01.00]a\u009B31mb\u0085c\x7F\n" + lrc, "[00:01.00]a31mbc\n" + lrc},
    };
    for (const auto& c : cases) {
        TrackInfo track;
        track.asText = c.text;
        LyricsLookup lookup;
        const auto found = PlayerTextSource().lyricsFor(track, lookup);
        ASSERT_TRUE(found.has_value()) << testing::PrintToString(lookup.notes);
        EXPECT_EQ(found->text.text, c.kept);
        // The "[0m" left in the first line must not keep the text from being read as timed.
        EXPECT_TRUE(found->isTimed()) << c.kept.substr(0, 20);
    }
}

}  // namespace
