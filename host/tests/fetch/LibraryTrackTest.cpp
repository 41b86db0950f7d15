// Tracks of a music folder as read from files that ffmpeg made and the test tagged with TagLib.
#include "TrackFiles.h"
#include "fetch/LibraryTrack.h"

#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using quillo::fetch::LibraryTrack;

// These tests make short audio files with TrackFiles::makeAudio, write fields into them with tag,
// and check what LibraryTrack::read returns for them. Nearly all go through the local read helper,
// which turns a refusal into a recorded failure; the last test calls LibraryTrack::read itself
// because there a refusal is the expected result. Each test works in its own ScratchFolder, and
// that folder is also the root handed to the reader, so names below it can stand in for lacking
// tags.
const std::string synced =
    "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n[00:05.00]five\n";

// Starts from the properties the file already has, because setProperties takes the whole set and
// drops what is not in it. An ASSERT here returns only from this function; the calling test goes
// on.
void tag(const fs::path& file, const std::map<std::string, std::string>& fields) {
    TagLib::FileRef ref(file.c_str());
    ASSERT_FALSE(ref.isNull()) << file;
    TagLib::PropertyMap properties = ref.file()->properties();
    for (const auto& [key, value] : fields) properties.replace(key, TagLib::String(value, TagLib::String::UTF8));
    ref.file()->setProperties(properties);
    ASSERT_TRUE(ref.save()) << file;
}

// A refusal is recorded with its reason and a default track is returned, so the caller's
// expectations still run without touching an empty optional.
LibraryTrack read(const fs::path& file, const fs::path& root) {
    std::string error;
    auto track = LibraryTrack::read(file, root, error);
    EXPECT_TRUE(track) << file << ": " << error;
    return track.value_or(LibraryTrack{});
}

TEST(LibraryTrack, ReadsTitleArtistAlbumAndLengthInEachFormat) {
    ScratchFolder folder;
    for (const char* extension : {".mp3", ".flac", ".ogg", ".m4a", ".wv"}) {
        const fs::path file = folder / (std::string("song") + extension);
        ASSERT_TRUE(TrackFiles::makeAudio(file)) << extension;
        tag(file, {{"TITLE", "一万次日落"}, {"ARTIST", "陈默"}, {"ALBUM", "Harbour"}});
        const LibraryTrack track = read(file, folder.path());
        EXPECT_EQ(track.track.title, "一万次日落") << extension;
        EXPECT_EQ(track.track.artist(), "陈默") << extension;
        EXPECT_EQ(track.track.album, "Harbour") << extension;
        // The length counts microseconds: 1,000,000 / 1e6 gives 1.0 second, with a tenth allowed
        // either way.
        EXPECT_NEAR(track.track.length.count() / 1e6, 1.0, 0.1) << extension;
        EXPECT_EQ(track.track.url.rfind("file://", 0), 0u);
        EXPECT_FALSE(track.namedFromFile);
        EXPECT_EQ(track.tagLyrics, LibraryTrack::TagLyrics::none);
    }
}

TEST(LibraryTrack, TakesWhatTheTagsLackFromTheNameAndSaysSo) {
    ScratchFolder folder;
    // The two folders under the root give artist and album, and the file name gives the title once
    // "03 " and the extension are taken off.
    const fs::path file = folder / "Mira Vale/Harbour/03 Salt & Sugar.ogg";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(TrackFiles::makeAudio(file));
    const LibraryTrack untagged = read(file, folder.path());
    EXPECT_TRUE(untagged.namedFromFile);
    EXPECT_EQ(untagged.track.title, "Salt & Sugar");
    EXPECT_EQ(untagged.track.artist(), "Mira Vale");
    EXPECT_EQ(untagged.track.album, "Harbour");

    tag(file, {{"TITLE", "Salt and Sugar"}});
    const LibraryTrack titled = read(file, folder.path());
    // One field taken from the path is enough to keep the flag set: the title now comes from the
    // tags, the artist still from the folder.
    EXPECT_TRUE(titled.namedFromFile);
    EXPECT_EQ(titled.track.title, "Salt and Sugar");
    EXPECT_EQ(titled.track.artist(), "Mira Vale");
}

TEST(LibraryTrack, TellsCompilationsAndTheLyricsTheTagsHold) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::map<std::string, std::string> fields;
        bool compilation;
        LibraryTrack::TagLyrics lyrics;
    };
    // The last two rows fill the same LYRICS field, so only the text itself can tell plain from
    // synced.
    const std::vector<Case> cases = {
        {"flagged.flac", {{"COMPILATION", "1"}}, true, LibraryTrack::TagLyrics::none},
        {"various.flac", {{"ALBUMARTIST", "Various Artists"}}, true, LibraryTrack::TagLyrics::none},
        {"plain.flac", {{"LYRICS", "words without times\nmore words\n"}}, false, LibraryTrack::TagLyrics::plain},
        {"synced.flac", {{"LYRICS", synced}}, false, LibraryTrack::TagLyrics::synced},
    };
    for (const Case& each : cases) {
        const fs::path file = folder / each.name;
        ASSERT_TRUE(TrackFiles::makeAudio(file));
        tag(file, each.fields);
        const LibraryTrack track = read(file, folder.path());
        EXPECT_EQ(track.compilation, each.compilation) << each.name;
        EXPECT_EQ(track.tagLyrics, each.lyrics) << each.name;
    }
}

TEST(LibraryTrack, RefusesFilesWithoutAudio) {
    ScratchFolder folder;
    // The name promises MP3, so the refusal has to come from the content.
    TrackFiles::write(folder / "fake.mp3", "not audio at all");
    std::string error;
    EXPECT_FALSE(LibraryTrack::read(folder / "fake.mp3", folder.path(), error));
    EXPECT_EQ(error, "TagLib reads no audio in it");
    EXPECT_FALSE(LibraryTrack::read(folder / "gone.mp3", folder.path(), error));
    EXPECT_EQ(error, "the file is gone");
}

}  // namespace
