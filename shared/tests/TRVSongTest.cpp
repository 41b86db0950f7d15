/*
 * Checks the song object: what its factories fill in, which setters, getters and copies share a
 * lyrics document or picture, and how songs are compared, searched, logged and used from two
 * threads. The tests build songs through the factories and setters and compare what the getters or
 * comparison methods return. Two kinds of shared state come into play: the localized name depends
 * on AppleLanguages in the process-wide defaults, and the logging tests read the system log
 * through a Capture object.
 */
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/image/Image.h"
#include "platform/log/SystemLog.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVLyrics.h"

namespace {

// Makes one opaque pixel, four bytes in all; the red value tells one test picture from another.
std::shared_ptr<const platform::Image> pixel(uint8_t red) {
    return platform::Image::fromRGBA(1, 1, {red, 0, 0, 255});
}

std::optional<platform::URL> address(std::string_view text) { return platform::URL::parse(text); }

// The defaults belong to the whole process, so they are reset after each test; otherwise a
// language set here would still hold in the next one.
class TRVSongTest : public ::testing::Test {
protected:
    void TearDown() override { platform::UserDefaults::standard().reset(); }
    static void setLanguages(nlohmann::json languages) {
        platform::UserDefaults::standard().set("AppleLanguages", std::move(languages));
    }
};

// One way of making a song and what it should then hold. The song is made by a function and not
// stored ready-made, so that it is built inside the loop, where a failure is reported with the
// label.
struct Construction {
    const char* label;
    std::function<std::shared_ptr<TRVSong>()> make;
    std::optional<std::string> name, artist, album;
    bool hasLyrics;
};

TEST_F(TRVSongTest, ConstructionFillsOnlyWhatItIsGiven) {
    // A missing title passed to songWithTitle becomes an empty name, while song() leaves the name
    // absent. A missing artist or album stays absent. Only songWithProperties adds a lyrics
    // document unasked.
    const Construction cases[] = {
        {"song", [] { return TRVSong::song(); }, std::nullopt, std::nullopt, std::nullopt, false},
        {"empty properties", [] { return TRVSong::songWithProperties({}); }, std::nullopt, std::nullopt, std::nullopt, true},
        {"no title", [] { return TRVSong::songWithTitle(std::nullopt); }, "", std::nullopt, std::nullopt, false},
        {"title", [] { return TRVSong::songWithTitle("Far Away"); }, "Far Away", std::nullopt, std::nullopt, false},
        {"no artist", [] { return TRVSong::songWithTitle("A", std::nullopt, "C"); }, "A", std::nullopt, "C", false},
        {"all three", [] { return TRVSong::songWithTitle("A", "B", "C"); }, "A", "B", "C", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto song = c.make();
        ASSERT_TRUE(song);
        EXPECT_EQ(song->name(), c.name);
        EXPECT_EQ(song->artist(), c.artist);
        EXPECT_EQ(song->album(), c.album);
        EXPECT_EQ(song->lyrics() != nullptr, c.hasLyrics);
        // None of these factories is given anything for the remaining fields, so they must be
        // absent, or zero for the numbers, in every row.
        EXPECT_FALSE(song->localizedNames());
        EXPECT_FALSE(song->artwork());
        EXPECT_FALSE(song->artworks());
        EXPECT_FALSE(song->path());
        EXPECT_FALSE(song->url() || song->containedUrl() || song->artistUrl() || song->albumUrl());
        EXPECT_EQ(song->duration(), 0.0);
        EXPECT_EQ(song->year(), 0);
        EXPECT_EQ(song->rating(), 0);
    }
}

TEST_F(TRVSongTest, DocumentFromEmptyPropertiesIsNewAndEmpty) {
    // The song is a temporary that ends with this statement; the shared pointer keeps its document
    // alive for the checks below.
    const auto lyrics = TRVSong::songWithProperties({})->lyrics();
    ASSERT_TRUE(lyrics);
    EXPECT_FALSE(lyrics->absoluteString());
    EXPECT_TRUE(lyrics->allTuples().empty());
}

TEST_F(TRVSongTest, SongWithNoSongIsNone) { EXPECT_FALSE(TRVSong::songWithSong(nullptr)); }

TEST_F(TRVSongTest, SettersKeepTheirOwnDocumentAndGettersGiveTheStoredOne) {
    auto mine = TRVLyrics::lyrics();
    mine->setAbsoluteString("[00:01.00]one");
    const auto song = TRVSong::song();
    song->setLyrics(mine);
    // setLyrics has to copy the document, or this later change by the caller would show up in the
    // song.
    mine->setAbsoluteString("changed by the caller");
    EXPECT_EQ(song->lyrics()->absoluteString(), "[00:01.00]one");

    // The getter hands out the stored document itself, so a change made through it is a change to
    // the song. A caller who wants to edit freely has to copy the document first.
    song->lyrics()->setAbsoluteString("changed through the getter");
    EXPECT_EQ(song->lyrics()->absoluteString(), "changed through the getter");
}

TEST_F(TRVSongTest, CopyHasItsOwnDocumentAndArtwork) {
    const auto song = TRVSong::songWithTitle("Far Away", "Jay", "Album");
    song->setLocalizedNames(TRVLocalizedNames{{1, "千里之外"}});
    song->setPath("file:///music/far.mp3");
    song->setUrl(address("http://music.localhost/far.mp3"));
    song->setContainedUrl(address("http://music.localhost/song/1"));
    song->setArtistUrl(address("http://music.localhost/artist/2"));
    song->setAlbumUrl(address("http://music.localhost/album/3"));
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString("[00:01.00]one");
    song->setLyrics(lyrics);
    // Two pixels that differ in every channel, one of them half transparent, so that a copy that
    // lost alpha or the order of pixels would not match byte for byte.
    song->setArtwork(platform::Image::fromRGBA(2, 1, {1, 2, 3, 255, 4, 5, 6, 128}));
    song->setArtworks(TRVArtworkList{pixel(7)});
    song->setDuration(215.5);
    song->setYear(2006);
    song->setRating(80);

    const auto copy = song->copy();
    EXPECT_EQ(copy->name(), song->name());
    EXPECT_EQ(copy->localizedNames(), song->localizedNames());
    EXPECT_EQ(copy->artist(), song->artist());
    EXPECT_EQ(copy->album(), song->album());
    EXPECT_EQ(copy->path(), song->path());
    EXPECT_EQ(copy->url(), song->url());
    EXPECT_EQ(copy->containedUrl(), song->containedUrl());
    EXPECT_EQ(copy->artistUrl(), song->artistUrl());
    EXPECT_EQ(copy->albumUrl(), song->albumUrl());
    EXPECT_EQ(copy->duration(), 215.5);
    EXPECT_EQ(copy->year(), 2006);
    EXPECT_EQ(copy->rating(), 80);

    ASSERT_TRUE(copy->lyrics());
    EXPECT_NE(copy->lyrics(), song->lyrics());
    // The copy's document is edited and the original read back: equal texts alone would not show
    // that the two are separate.
    copy->lyrics()->setAbsoluteString("changed in the copy");
    EXPECT_EQ(song->lyrics()->absoluteString(), "[00:01.00]one");

    ASSERT_TRUE(copy->artwork());
    // The pointers must differ while the bytes agree: copy() makes a new image for the artwork,
    // whereas the pictures in the artworks list are shared.
    EXPECT_NE(copy->artwork(), song->artwork());
    EXPECT_EQ(copy->artwork()->width(), 2u);
    EXPECT_EQ(copy->artwork()->rgba(), song->artwork()->rgba());
    EXPECT_EQ(copy->artworks(), song->artworks());  // the same images in a list of its own
}

TEST_F(TRVSongTest, LocalizedNameFollowsTheCountryCode) {
    const TRVLocalizedNames chinese{{1, "千里之外"}};
    // The country code is the key into the localized names. "zh-Hans" gives 1, which is in the
    // map; "en" gives 0 and "ja" gives 7, which are not, so the plain name is used. Without a map
    // the plain name is used too.
    const struct {
        nlohmann::json languages;
        std::optional<TRVLocalizedNames> names;
        std::optional<std::string> expected;
    } cases[] = {
        {{"zh-Hans"}, chinese, "千里之外"},
        {{"en"}, chinese, "Far Away"},
        {{"ja"}, chinese, "Far Away"},
        {{"zh-Hans"}, std::nullopt, "Far Away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.dump());
        setLanguages(c.languages);
        const auto song = TRVSong::songWithTitle("Far Away");
        song->setLocalizedNames(c.names);
        EXPECT_EQ(song->localizedName(), c.expected);
    }
}

TEST_F(TRVSongTest, HasArtworksWithAnyPicture) {
    const struct {
        const char* label;
        std::shared_ptr<const platform::Image> artwork;
        std::optional<TRVArtworkList> artworks;
        bool expected;
    } cases[] = {
        {"nothing", nullptr, std::nullopt, false},
        {"empty list", nullptr, TRVArtworkList{}, false},
        {"list of one", nullptr, TRVArtworkList{pixel(1)}, true},
        {"artwork only", pixel(2), std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto song = TRVSong::song();
        song->setArtwork(c.artwork);
        song->setArtworks(c.artworks);
        EXPECT_EQ(song->hasArtworks(), c.expected);
    }
}

TEST_F(TRVSongTest, ComparisonsOfTitlesAndArtists) {
    using S = std::shared_ptr<TRVSong>;
    // Starts from song() and the setters because songWithTitle would turn a missing title into an
    // empty one, and the rows without a title need it absent.
    const auto song = [](std::optional<std::string> title, std::optional<std::string> artist) {
        auto made = TRVSong::song();
        made->setName(std::move(title));
        made->setArtist(std::move(artist));
        return made;
    };
    // Names are compared after normalising, so "FAR  Away" with two spaces equals "far away". Full
    // equality also needs both artists, and an artist missing on either side rules it out.
    // Similarity lets the song it is called on have longer texts than the other: "Far Away Live"
    // is similar to "Far Away", but not the reverse.
    const struct {
        const char* label;
        S mine, other;
        bool nameEqual, equal, similar;
    } cases[] = {
        // label                mine                                  other                                  =name  equal  similar
        {"same song",            song("Far Away", "Jay"),              song("Far Away", "Jay"),               true,  true,  true},
        {"same once normalised", song("FAR  Away", "JAY"),             song("far away", "jay"),               true,  true,  true},
        {"other artist missing", song("Far Away", "Jay"),              song("Far Away", std::nullopt),        true,  false, false},
        {"own artist missing",   song("Far Away", std::nullopt),       song("Far Away", "Jay"),               true,  false, false},
        {"longer result",        song("Far Away Live", "Jay and Lin"), song("Far Away", "Jay"),               false, false, true},
        {"shorter than result",  song("Far Away", "Jay"),              song("Far Away Live", "Jay and Lin"),  false, false, false},
        {"other title",          song("Far Away", "Jay"),              song("Nocturne", "Jay"),               false, false, false},
        {"no titles",            song(std::nullopt, "Jay"),            song(std::nullopt, "Jay"),             false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.mine->isNameEqualToSongName(*c.other), c.nameEqual);
        EXPECT_EQ(c.mine->isEqualToSong(*c.other), c.equal);
        // Equality is checked in both directions because it must be symmetric. Similarity is
        // checked one way only, since swapping the songs can change its answer.
        EXPECT_EQ(c.other->isEqualToSong(*c.mine), c.equal);
        EXPECT_EQ(c.mine->isSimilarToSong(*c.other), c.similar);
    }
}

TEST_F(TRVSongTest, SongWithoutTitleIsNotEvenEqualToItself) {
    const auto song = TRVSong::song();
    song->setArtist("Jay");
    // Being the same object is no shortcut: without a title the comparison fails even here. Code
    // that looks for a song with these methods cannot find an untitled one.
    EXPECT_FALSE(song->isEqualToSong(*song));
    EXPECT_FALSE(song->isEqualTo(song));
}

// A polymorphic type unrelated to TRVSong. Its virtual destructor is what allows a dynamic_cast
// from it at run time.
struct Tagged {
    virtual ~Tagged() = default;
};
// With Tagged as the first base, the TRVSong part lies at another address than the Tagged part. A
// pointer to Tagged must therefore be really cast, not just reinterpreted, to reach the song.
struct TaggedSong : Tagged, TRVSong {};

TEST_F(TRVSongTest, IsEqualToTakesAnyObject) {
    const auto song = TRVSong::songWithTitle("Far Away", "Jay", std::nullopt);
    auto tagged = std::make_shared<TaggedSong>();
    tagged->setName("Far Away");
    tagged->setArtist("Jay");

    EXPECT_TRUE(song->isEqualTo(std::shared_ptr<const TRVSong>(song->copy())));
    EXPECT_TRUE(song->isEqualTo(std::shared_ptr<Tagged>(tagged)));
    // std::string has no virtual functions, so a dynamic_cast from it would not compile; isEqualTo
    // has to settle such types without one. The exception below is polymorphic, so there the
    // answer can come from a failed cast.
    EXPECT_FALSE(song->isEqualTo(std::make_shared<std::string>("Far Away")));
    EXPECT_FALSE(song->isEqualTo(std::shared_ptr<std::exception>(std::make_shared<std::runtime_error>("Far Away"))));
    EXPECT_FALSE(song->isEqualTo(std::shared_ptr<TRVSong>()));
    // A pointer to void carries no type to cast from, so the answer must be false whatever it
    // points to.
    EXPECT_FALSE(song->isEqualTo(std::shared_ptr<void>(std::make_shared<int>(1))));
}

TEST_F(TRVSongTest, ContainsNeedsAStrictlyLongerField) {
    // A field matches only if it contains the text, ignoring case, and is longer than it, counted
    // in UTF-16 units. "Abcdef" has 6 units against 4 and matches; "Abcd" has 4 against 4 and does
    // not. The Kelvin sign matches "k", yet with "ab" it makes 3 units against 3, so the answer is
    // false, although it takes 5 bytes in UTF-8. An empty text is never found, though the length
    // rule alone would let it through.
    const struct {
        std::optional<std::string> title, artist, album;
        std::string text;
        bool expected;
    } cases[] = {
        // title               artist          album            text       expected
        {"Abcd",               "Jay",          "Best",          "aBCD",    false},  // same length
        {"Abcdef",             "Jay",          "Best",          "aBCD",    true},
        {"Song",               "The ABCD Band", "Best",         "abcd",    true},
        {"Song",               "Jay",          "xxABCDxx",      "abcd",    true},
        {"Abcd",               "Abcd",         "Abcd",          "abcd",    false},
        {std::nullopt,         std::nullopt,   std::nullopt,    "abcd",    false},
        {"\u212Aab",           "Jay",          "Best",          "kab",     false},  // Kelvin sign: one UTF-16 unit
        {"\u212Aabc",          "Jay",          "Best",          "kab",     true},
        {"千里之外",            "Jay",          "Best",          "千里",     true},
        {"Song",               "Jay",          "Best",          "",        false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + c.title.value_or("(none)"));
        const auto song = TRVSong::song();
        song->setName(c.title);
        song->setArtist(c.artist);
        song->setAlbum(c.album);
        EXPECT_EQ(song->contains(c.text), c.expected);
    }
}

TEST_F(TRVSongTest, DescribeLogsSetTextsAndAddressesInOrderThenTheDocument) {
    const auto song = TRVSong::songWithTitle("Far Away", "Jay", "Still Fantasy");
    song->setPath("/music/far.mp3");
    song->setUrl(address("http://music.localhost/far.mp3"));
    song->setAlbumUrl(address("http://music.localhost/album/3"));
    // The localized names, artwork and year are set to show that describe() leaves them out; the
    // expected lines below have none for them.
    song->setLocalizedNames(TRVLocalizedNames{{1, "千里之外"}});
    song->setArtwork(pixel(1));
    song->setYear(2006);
    song->setLyrics(TRVLyrics::lyrics());

    std::vector<std::string> documentLines;
    {
        // The document's own lines are recorded first and reused as the expectation, so this test
        // does not depend on their format. The inner scope ends this capture before the one for
        // the song begins.
        platform::SystemLog::Capture capture;
        song->lyrics()->describe();
        documentLines = capture.lines();
    }
    platform::SystemLog::Capture capture;
    song->describe();

    // Texts for name, artist and album stand in brackets, while the path and addresses do not. The
    // contained and artist addresses were not set, so they have no line at all.
    std::vector<std::string> expected = {
        "[Song.name] [Far Away]",
        "[Song.artist] [Jay]",
        "[Song.album] [Still Fantasy]",
        "[Song.path] /music/far.mp3",
        "[Song.url] http://music.localhost/far.mp3",
        "[Song.albumUrl] http://music.localhost/album/3",
    };
    expected.insert(expected.end(), documentLines.begin(), documentLines.end());
    EXPECT_EQ(capture.lines(), expected);
}

TEST_F(TRVSongTest, DescribeOfAnEmptySongWritesNothing) {
    platform::SystemLog::Capture capture;
    TRVSong::song()->describe();
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(TRVSongTest, ArtworkReadWhileAnotherThreadSetsIt) {
    const auto song = TRVSong::song();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // The cast keeps only the low byte of the counter, so the red value runs from 0 to 255
        // again and again while the alpha stays 255.
        for (int i = 0; i < 20000; ++i) song->setArtwork(platform::Image::fromRGBA(1, 1, {uint8_t(i), 0, 0, 255}));
        done = true;
    });
    // The song starts without artwork, so early reads may give null; the checks run only when
    // there is an image. The local shared pointer keeps that image alive even if the writer
    // replaces it meanwhile.
    while (!done) {
        // Each image the reader gets stays whole and alive while the writer replaces it.
        if (const auto image = song->artwork()) {
            ASSERT_EQ(image->rgba().size(), 4u);
            EXPECT_EQ(image->rgba()[3], 255);
        }
    }
    // Joining first makes sure the last write is over before the final picture is read.
    writer.join();
    ASSERT_TRUE(song->artwork());
    // The last counter value is 19999, and 19999 - 78 * 256 = 31, so the red byte must be 31.
    EXPECT_EQ(song->artwork()->rgba()[0], uint8_t(19999));
}

}  // namespace
