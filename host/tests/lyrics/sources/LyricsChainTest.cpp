// The sources asked in order for a track, each only when the ones before gave nothing.
#include "LookupWait.h"
#include "TrackFiles.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "trv/TRVLyrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

namespace {

namespace fs = std::filesystem;
using quillo::lyrics::LyricsCache;
using quillo::lyrics::LyricsChain;
using quillo::lyrics::TrackInfo;
using testing::ElementsAre;
using testing::HasSubstr;

// Nine "[" at least, as the parser wants; the first line tells where the text came from.
std::string lrcSaying(const std::string& first) {
    // Exactly nine "[": four header tags and five timed lines. The short form below has five,
    // which a text of the user's own may have.
    return "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[00:01.00]" + first + "\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n"
           "[00:05.00]five\n";
}

// Five timed lines and no header.
std::string shortLrcSaying(const std::string& first) {
    return "[00:01.00]" + first + "\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n[00:05.00]five\n";
}

// An accepted list keeps the order it was written in. "site" stands for lrclib and mercury, and a
// name that comes again is dropped at its later place: "mercury,site" becomes mercury, lrclib,
// mercury, and then mercury, lrclib. One bad part refuses the whole list, and an empty part counts
// as bad, so "file," fails. Names match exactly, with no change of case and no spaces.
TEST(LyricsSourceNames, ASelectionKeepsItsOwnOrder) {
    const struct {
        const char* list;
        std::vector<std::string> names;  // empty: refused
    } cases[] = {
        {"player,file,tags,cache,lrclib,mercury", {"player", "file", "tags", "cache", "lrclib", "mercury"}},
        {"mercury,cache,tags,file,player,lrclib", {"mercury", "cache", "tags", "file", "player", "lrclib"}},
        {"cache,file",                  {"cache", "file"}},
        {"mercury",                     {"mercury"}},
        {"site",                        {"lrclib", "mercury"}},
        {"mercury,site",                {"mercury", "lrclib"}},
        {"cache,file,cache",            {"cache", "file"}},
        {"file,file",                   {"file"}},
        {"",                            {}},
        {"file,",                       {}},
        {",file",                       {}},
        {"file,,cache",                 {}},
        {"File",                        {}},
        {"web",                         {}},
        {"file cache",                  {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto names = LyricsChain::parseSourceNames(c.list, error);
        if (c.names.empty()) {
            EXPECT_FALSE(names.has_value()) << c.list;
            EXPECT_THAT(error, HasSubstr("unknown lyrics source")) << c.list;
            // The message has to list the valid names, so that a user who mistyped one sees what
            // to choose from.
            EXPECT_THAT(error, HasSubstr("player file tags cache lrclib mercury")) << c.list;
        } else {
            ASSERT_TRUE(names.has_value()) << c.list << ": " << error;
            EXPECT_EQ(*names, c.names) << c.list;
        }
    }
}

class Chain : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on an audio
        // file that was not made.
        ASSERT_TRUE(TrackFiles::makeAudio(audio));
        track.title = "Evening";
        track.artists = {"Test"};
        track.url = TrackFiles::fileURL(audio);
    }

    // Points the chain at the scratch cache, so that neither lyrics in the real cache of whoever
    // runs the tests nor their offsets can change a result.
    LyricsChain chainOf(std::vector<std::string> names) const {
        return LyricsChain(names, {.cacheDirectory = cacheDirectory});
    }

    void tagAudio(const std::string& text) const {
        TagLib::FLAC::File file(audio.c_str());
        // addField replaces an existing field of that name by default, so tagging the same file
        // twice leaves the later text alone in it. The argument true makes the comment block when
        // the file has none.
        file.xiphComment(true)->addField("LYRICS", TagLib::String(text, TagLib::String::UTF8));
        file.save();
    }

    // Stays first among the members, as audio and cacheDirectory are built from it in order of
    // declaration.
    ScratchFolder folder;
    fs::path audio = folder / "evening.flac";
    fs::path cacheDirectory = folder / "cache";
    TrackInfo track;
};

// Both the usual texts and short ones of the user's own: five timed lines and no header, fewer
// than the nine "[" that a download from the lyrics site needs.
TEST_F(Chain, TheFirstSourceWithLyricsGivesThem) {
    const std::function<std::string(const std::string&)> forms[] = {lrcSaying, shortLrcSaying};
    // Each round fills the four sources again, because the round before took three of them away
    // and left the cache with the other form.
    for (const auto& lrc : forms) {
        SCOPED_TRACE(lrc("first"));
        track.asText = lrc("from the player");
        TrackFiles::write(folder / "evening.lrc", lrc("from beside the file"));
        tagAudio(lrc("from the tags"));
        std::string error;
        ASSERT_TRUE(LyricsCache(cacheDirectory).write(track, lrc("from the cache"), error)) << error;

        // Each step takes the winner away; the next source in order answers.
        const struct {
            const char* source;
            const char* firstLine;
            std::function<void()> takeAway;
        } steps[] = {
            {"player", "from the player", [&] { track.asText.reset(); }},
            {"file", "from beside the file", [&] { fs::remove(folder / "evening.lrc"); }},
            {"tags", "from the tags", [&] { ASSERT_TRUE(TrackFiles::makeAudio(audio)); }},
            {"cache", "from the cache", [] {}},
        };
        // One chain serves the four steps, so a source must be read anew at each lookup. A result
        // remembered from the step before would name a source whose lyrics are gone.
        auto chain = chainOf({"player", "file", "tags", "cache"});
        for (const auto& step : steps) {
            const auto lookup = lookedUp(chain, track);
            ASSERT_TRUE(lookup.found.has_value()) << step.source;
            EXPECT_EQ(lookup.found->source, step.source);
            ASSERT_TRUE(lookup.found->isTimed()) << step.source;
            EXPECT_EQ(lookup.found->lyrics->allTuples()[0]->line(), step.firstLine);
            // With the short form this shows that the five lines all survive, though the text has
            // fewer "[" than a download needs.
            EXPECT_EQ(lookup.found->lyrics->allTuples().size(), 5u) << step.source;
            // The chain here has no site among its names, and the lookup must say that none was
            // asked rather than that one had nothing.
            EXPECT_EQ(lookup.site, quillo::lyrics::LyricsLookup::SiteAnswer::notAsked);
            step.takeAway();
        }
    }
}

TEST_F(Chain, OnlyTheSelectedSourcesAreAskedInTheirOrder) {
    track.asText = lrcSaying("from the player");
    TrackFiles::write(folder / "evening.lrc", lrcSaying("from beside the file"));
    std::string error;
    ASSERT_TRUE(LyricsCache(cacheDirectory).write(track, lrcSaying("from the cache"), error)) << error;

    // The audio file carries no lyrics here, so {"tags", "cache", "file"} passes over tags and
    // stops at cache. The player has lyrics throughout, yet it stays silent where it is not named
    // and comes too late in the last case.
    const struct {
        std::vector<std::string> names;
        const char* answers;
    } cases[] = {
        {{"cache", "tags"},          "cache"},
        {{"tags", "cache", "file"},  "cache"},
        {{"file", "cache"},          "file"},
        {{"cache", "file", "player"}, "cache"},
    };
    for (const auto& c : cases) {
        auto chain = chainOf(c.names);
        EXPECT_EQ(chain.names(), c.names);
        const auto lookup = lookedUp(chain, track);
        ASSERT_TRUE(lookup.found.has_value());
        EXPECT_EQ(lookup.found->source, c.answers);
    }
}

TEST_F(Chain, SourcesChosenAnewAnswerFromTheNextLookup) {
    TrackFiles::write(folder / "evening.lrc", lrcSaying("from beside the file"));
    std::string error;
    ASSERT_TRUE(LyricsCache(cacheDirectory).write(track, lrcSaying("from the cache"), error)) << error;
    auto chain = chainOf({"file", "cache"});
    EXPECT_EQ(lookedUp(chain, track).found->source, "file");

    // The same chain object is told the new order. The file beside the audio is still there, so
    // the cache can answer only because it is now asked first.
    chain.choose({"cache", "file"});
    const auto lookup = lookedUp(chain, track);
    ASSERT_TRUE(lookup.found.has_value());
    EXPECT_EQ(lookup.found->source, "cache");
    EXPECT_THAT(chain.names(), ElementsAre("cache", "file"));
}

TEST_F(Chain, ABinaryLrcBesideTheFileIsSkippedAndTheTagsAsked) {
    // The length is given because the bytes contain zeros; built from the pointer alone, the
    // string would end at the first of them.
    TrackFiles::write(folder / "evening.lrc", std::string("ID3\x04\0\0\0\0\0\0\xFF\xFB\x90\0", 14));
    tagAudio(lrcSaying("from the tags"));
    auto chain = chainOf(LyricsChain::sourceNames());
    const auto lookup = lookedUp(chain, track);
    ASSERT_TRUE(lookup.found.has_value());
    EXPECT_EQ(lookup.found->source, "tags");
    // A skipped file counts as no answer, so the chain goes on, but the reason is kept in the
    // notes even though the tags then gave lyrics.
    ASSERT_EQ(lookup.notes.size(), 1u);
    EXPECT_THAT(lookup.notes[0], HasSubstr("skipped " + (folder / "evening.lrc").string() + ": not a text file"));
}

TEST_F(Chain, AFileAddressOutOfItsFolderIsToldOnce) {
    // The ".." leads out of the scratch folder, so the address is refused as it stands instead of
    // being resolved.
    track.url = "file://" + folder.path().string() + "/../evening.flac";
    auto chain = chainOf({"file", "tags", "cache"});
    const auto lookup = lookedUp(chain, track);
    EXPECT_FALSE(lookup.found.has_value());
    // ElementsAre with one matcher asks for exactly one note, although three sources are in the
    // chain and more than one may need the address.
    EXPECT_THAT(lookup.notes, ElementsAre(HasSubstr("not a plain absolute path")));
}

TEST_F(Chain, AStreamWithoutATitleFindsNothingAndSaysNothing) {
    // A http address leads to no file on disk and an empty title gives no cache name. That is
    // ordinary for a stream, so nothing is noted.
    track.url = "http://radio.example/live";
    track.title = "";
    auto chain = chainOf({"player", "file", "tags", "cache"});
    const auto lookup = lookedUp(chain, track);
    EXPECT_FALSE(lookup.found.has_value());
    EXPECT_TRUE(lookup.notes.empty());
}

TEST_F(Chain, AnOffsetSavedForLyricsWithoutAFileIsTheirsNextTime) {
    // The keeper writes to the same folder that the chain reads, which is how a saved offset comes
    // back at the next lookup.
    LyricsCache cache(cacheDirectory);
    const quillo::lyrics::LyricsKeeper keeper{cache};
    // The second case clears the player's text first; the player is asked before the tags and
    // would otherwise answer for them.
    const struct {
        const char* source;
        std::function<void(const std::string& text)> give;
    } cases[] = {
        {"player", [&](const std::string& text) { track.asText = text; }},
        {"tags", [&](const std::string& text) { track.asText.reset(); tagAudio(text); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        c.give(lrcSaying(c.source));
        auto chain = chainOf({"player", "tags", "cache"});
        auto lookup = lookedUp(chain, track);
        ASSERT_TRUE(lookup.found.has_value());
        std::string error;
        ASSERT_TRUE(keeper.saveOffset(*lookup.found, track, 0.3, error)) << error;

        lookup = lookedUp(chain, track);
        ASSERT_TRUE(lookup.found.has_value());
        // The answer still comes from the player or the tags, not from the cache, which is last in
        // the order. Only the offset is taken from the cached copy: 0.3 seconds here, though the
        // text given by the source has no offset tag.
        EXPECT_EQ(lookup.found->source, c.source);
        EXPECT_DOUBLE_EQ(lookup.found->lyrics->offset(), 0.3);
        EXPECT_FALSE(lookup.found->ownFile.has_value()) << "a save goes to the cache again";

        // Other lyrics from the same source are not those the offset was saved for.
        c.give(lrcSaying(std::string(c.source) + ", another version"));
        lookup = lookedUp(chain, track);
        ASSERT_TRUE(lookup.found.has_value());
        // Only the first line differs from the text that was saved. That is enough for the cached
        // copy not to match, so the new words keep their own offset of 0.0.
        EXPECT_EQ(lookup.found->lyrics->allTuples()[0]->line(), std::string(c.source) + ", another version");
        EXPECT_DOUBLE_EQ(lookup.found->lyrics->offset(), 0.0);
    }
}

}  // namespace
