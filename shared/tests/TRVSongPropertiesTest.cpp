/*
 * Checks how a dictionary of keyed values of several types becomes a song. The tests hand
 * dictionaries to songWithProperties and read the song back through its getters: first with the
 * right type under every key, then with wrong types, then with numbers at the edges of their
 * range. A wrong type is treated like a missing entry, while a number of either numeric type is
 * converted to what the field holds. The dictionary's own set, get and remove are checked last.
 */
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/image/Image.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSongKeys.h"

namespace {

TEST(TRVSongKeys, KeyTextsKeepTheHostsCase) {
    const std::pair<const char*, const char*> keys[] = {
        {TRV_SONG_KEY_NAME, "Name"},
        {TRV_SONG_KEY_LOCALIZED_NAMES, "localizedNames"},
        {TRV_SONG_KEY_ARTIST, "Artist"},
        {TRV_SONG_KEY_ALBUM, "Album"},
        {TRV_SONG_KEY_LYRICS, "lyrics"},
        {TRV_SONG_KEY_PATH, "Location"},
        {TRV_SONG_KEY_URL, "url"},
        {TRV_SONG_KEY_CONTAINED_URL, "containedUrl"},
        {TRV_SONG_KEY_ARTIST_URL, "artistUrl"},
        {TRV_SONG_KEY_ALBUM_URL, "albumUrl"},
        {TRV_SONG_KEY_ARTWORK, "artwork"},
        {TRV_SONG_KEY_ARTWORKS, "artworks"},
        {TRV_SONG_KEY_DURATION, "Total Time"},
        {TRV_SONG_KEY_RATING, "Rating"},
        {TRV_SONG_KEY_YEAR, "year"},
    };
    // EXPECT_STREQ compares characters, where a plain comparison would compare pointers. Some
    // texts differ from the names of their macros, such as "Location" for the path and "Total
    // Time" for the duration.
    for (const auto& [key, text] : keys) EXPECT_STREQ(key, text);
}

TEST(TRVSongProperties, EveryKeyFillsItsField) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString("[00:01.00]one");
    const auto artwork = platform::Image::fromRGBA(1, 1, {9, 8, 7, 255});
    const TRVArtworkList artworks{platform::Image::fromRGBA(1, 1, {1, 1, 1, 255})};
    // Dereferences the parse result unchecked, so it may only be given addresses that parse.
    const auto at = [](std::string_view text) { return *platform::URL::parse(text); };

    const auto song = TRVSong::songWithProperties({
        {TRV_SONG_KEY_NAME, std::string("Far Away")},
        {TRV_SONG_KEY_LOCALIZED_NAMES, TRVLocalizedNames{{1, "千里之外"}, {2, "千裡之外"}}},
        {TRV_SONG_KEY_ARTIST, std::string("Jay")},
        {TRV_SONG_KEY_ALBUM, std::string("Still Fantasy")},
        {TRV_SONG_KEY_LYRICS, lyrics},
        {TRV_SONG_KEY_PATH, std::string("file://localhost/Music/far%20away.mp3")},
        {TRV_SONG_KEY_URL, at("http://music.localhost/far.mp3")},
        {TRV_SONG_KEY_CONTAINED_URL, at("http://music.localhost/song/1")},
        {TRV_SONG_KEY_ARTIST_URL, at("http://music.localhost/artist/2")},
        {TRV_SONG_KEY_ALBUM_URL, at("http://music.localhost/album/3")},
        {TRV_SONG_KEY_ARTWORK, artwork},
        {TRV_SONG_KEY_ARTWORKS, artworks},
        {TRV_SONG_KEY_DURATION, int64_t{215000}},
        {TRV_SONG_KEY_RATING, int64_t{80}},
        {TRV_SONG_KEY_YEAR, int64_t{2006}},
    });

    EXPECT_EQ(song->name(), "Far Away");
    EXPECT_EQ(song->localizedNames(), (TRVLocalizedNames{{1, "千里之外"}, {2, "千裡之外"}}));
    EXPECT_EQ(song->artist(), "Jay");
    EXPECT_EQ(song->album(), "Still Fantasy");
    EXPECT_EQ(song->path(), "file://localhost/Music/far%20away.mp3");  // not converted
    EXPECT_EQ(song->url(), at("http://music.localhost/far.mp3"));
    EXPECT_EQ(song->containedUrl(), at("http://music.localhost/song/1"));
    EXPECT_EQ(song->artistUrl(), at("http://music.localhost/artist/2"));
    EXPECT_EQ(song->albumUrl(), at("http://music.localhost/album/3"));
    // Shared pointers compare by address, so the song must hold the very image from the
    // dictionary. The lyrics document below is treated the other way and must be a separate
    // object.
    EXPECT_EQ(song->artwork(), artwork);
    EXPECT_EQ(song->artworks(), artworks);
    EXPECT_EQ(song->duration(), 215000.0);  // the host's unit, not converted
    EXPECT_EQ(song->rating(), 80);
    EXPECT_EQ(song->year(), 2006);

    ASSERT_TRUE(song->lyrics());
    EXPECT_NE(song->lyrics(), lyrics);
    // Changes the dictionary's document after the song was built. The song still reads the old
    // text only if it took a copy of its own.
    lyrics->setAbsoluteString("changed in the dictionary");
    EXPECT_EQ(song->lyrics()->absoluteString(), "[00:01.00]one");
}

TEST(TRVSongProperties, EntriesOfAnotherTypeCountAsAbsent) {
    // No value is converted across kinds here: a text that would parse as an address does not fill
    // the url, and "215" does not become a duration. Keys are matched by case, so "name" does not
    // stand in for "Name".
    const auto song = TRVSong::songWithProperties({
        {TRV_SONG_KEY_NAME, int64_t{7}},
        {TRV_SONG_KEY_ARTIST, *platform::URL::parse("http://music.localhost/")},
        {TRV_SONG_KEY_LYRICS, std::string("[00:01.00]not a document")},
        {TRV_SONG_KEY_URL, std::string("http://music.localhost/far.mp3")},
        {TRV_SONG_KEY_DURATION, std::string("215")},
        {"name", std::string("lower-case key")},
    });
    EXPECT_FALSE(song->name());
    EXPECT_FALSE(song->artist());
    EXPECT_FALSE(song->url());
    EXPECT_EQ(song->duration(), 0.0);
    // A lyrics entry of the wrong type still leaves the song with a document, a new one without
    // text, just as empty properties do.
    ASSERT_TRUE(song->lyrics());
    EXPECT_FALSE(song->lyrics()->absoluteString());
}

TEST(TRVSongProperties, NumbersTakeEitherNumericType) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The duration keeps the number as a double, while rating and year are cut to 32 bits. 215.9
    // becomes 215 and -3.7 becomes -3. Two to the power of 40 is above 2147483647, so it stops at
    // that maximum instead of wrapping, and -1e30 stops at the minimum.
    const struct {
        TRVPropertyValue value;
        double duration;
        int32_t integer;
    } cases[] = {
        // value                 duration      rating and year
        {int64_t{215},           215.0,        215},
        {215.9,                  215.9,        215},   // truncated toward zero
        {-3.7,                   -3.7,         -3},
        {int64_t{1} << 40,       1099511627776.0, std::numeric_limits<int32_t>::max()},
        {-1e30,                  -1e30,        std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        const auto song = TRVSong::songWithProperties({
            {TRV_SONG_KEY_DURATION, c.value},
            {TRV_SONG_KEY_RATING, c.value},
            {TRV_SONG_KEY_YEAR, c.value},
        });
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(song->duration(), c.duration);
        EXPECT_EQ(song->rating(), c.integer);
        EXPECT_EQ(song->year(), c.integer);
    }
    // Kept out of the table because NaN is unequal to itself, so the duration check there would
    // fail. Converting NaN to an integer is undefined in C++, so it needs a case of its own, and
    // the result must be 0.
    const auto song = TRVSong::songWithProperties({{TRV_SONG_KEY_RATING, nan}});
    EXPECT_EQ(song->rating(), 0);
}

TEST(TRVPropertyDictionary, SetReplacesAndRemoveForgets) {
    TRVPropertyDictionary properties{{TRV_SONG_KEY_NAME, std::string("Far Away")}};
    properties.set(TRV_SONG_KEY_NAME, std::string("Nocturne"));
    EXPECT_EQ(properties.get<std::string>(TRV_SONG_KEY_NAME), "Nocturne");
    // Setting a key that is already there must replace its value, so the size stays 1.
    EXPECT_EQ(properties.size(), 1u);
    properties.remove(TRV_SONG_KEY_NAME);
    EXPECT_TRUE(properties.empty());
    EXPECT_FALSE(properties.get<std::string>(TRV_SONG_KEY_NAME));
}

}  // namespace
