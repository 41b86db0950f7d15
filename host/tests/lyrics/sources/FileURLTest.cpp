// Which local file a player's track address names.
#include "lyrics/sources/FileURL.h"

#include <gtest/gtest.h>

namespace {

using quillo::lyrics::FileURL;

// Escapes are decoded once, so "%25" gives a plain "%". Unescaped spaces and UTF-8 are taken as
// they stand, the scheme may be in capitals, and "localhost" means the same as no host. A name
// such as "..song.mp3" is allowed, because it is not a ".." step.
TEST(FileURL, DecodesTheLocalPathOfAFileURL) {
    const struct {
        const char* url;
        const char* path;
    } cases[] = {
        {"file:///music/song.mp3",                       "/music/song.mp3"},
        {"file:///music/a%20b%23c%3F.mp3",               "/music/a b#c?.mp3"},
        {"file:///music/%E4%B8%80%E4%B8%87.flac",        "/music/一万.flac"},
        {"file:///music/一万.flac",                       "/music/一万.flac"},
        {"file://localhost/music/song.mp3",              "/music/song.mp3"},
        {"FILE:///music/song.mp3",                       "/music/song.mp3"},
        {"file:///music/a b.mp3",                        "/music/a b.mp3"},
        {"file:///music/%25.mp3",                        "/music/%.mp3"},
        {"file:///music/.hidden/..song.mp3",             "/music/.hidden/..song.mp3"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto path = FileURL::localPath(c.url, error);
        ASSERT_TRUE(path.has_value()) << c.url << ": " << error;
        EXPECT_EQ(path->string(), c.path) << c.url;
        EXPECT_EQ(error, "") << c.url;
    }
}

TEST(FileURL, NamesNoFileForAStream) {
    for (const char* url : {"", "http://radio.example/stream.mp3", "https://example.com/a.flac", "spotify:track:1"}) {
        // The old text shows that the call clears the error itself. No path and no error together
        // mean that the address is simply not a file's.
        std::string error = "left over";
        EXPECT_FALSE(FileURL::localPath(url, error).has_value()) << url;
        EXPECT_EQ(error, "") << url;
    }
}

// A file address that is refused does set an error, unlike a stream's. "%2E%2E" turns into ".."
// when decoded, so the steps of the path have to be checked after decoding, not before.
TEST(FileURL, RefusesAFileURLThatNamesNoPlainLocalPath) {
    for (const char* url : {
             "file://example.com/music/song.mp3",  // another machine
             "file:///music/../etc/passwd",        // climbs out of the track's folder
             "file:///music/%2E%2E/etc/passwd",
             "file:///music/./song.mp3",
             "file:///music/a%00b.mp3",  // NUL cuts a path short
             "file:///music/a%0Ab.mp3",  // control characters
             "file:///music/a%1Bb.mp3",
             "file:song.mp3",  // relative
             "file://",
         }) {
        std::string error;
        EXPECT_FALSE(FileURL::localPath(url, error).has_value()) << url;
        EXPECT_NE(error, "") << url;
    }
}

}  // namespace
