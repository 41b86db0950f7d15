// Lyrics written into the tags of files that ffmpeg made, read back by TagLib and ffmpeg.
#include "TrackFiles.h"
#include "fetch/LibraryTrack.h"
#include "fetch/LyricsEmbedder.h"
#include "lyrics/sources/tags/TagLyrics.h"

#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using quillo::fetch::LibraryTrack;
using quillo::fetch::LyricsEmbedder;

// The fixture makes and tags one audio file per format in library_, and track copies it into the
// test's own folder, so embedding never alters the shared originals. Tests then call
// LyricsEmbedder::embed and read the result back from disk through lyricsTexts, LibraryTrack::read
// and TrackFiles::audioPackets. Besides the lyrics they check what must stay the same: other tags,
// audio, mode, times and the names in the folder. Loops that copy a format more than once remove
// the file at the end of each pass, because the next copy needs the name free.
const std::string synced = "[ar:Mira Vale]\n[ti:Salt]\n[00:00.50]first line\n[00:01.20]\n[00:02.00]晚风轻拂\n";
const std::string plain = "first line\nsecond line\n晚风轻拂\n";

// More than the free space a tag keeps for growing.
std::string longSynced() {
    std::string text;
    // Comes to 7,490 bytes: 16 fixed bytes on each of 400 lines plus 1,090 digits, well over the
    // 1000 bytes of room given in the size-limit test.
    for (int line = 0; line < 400; ++line) text += "[00:01.00]line " + std::to_string(line) + "\n";
    return text;
}

struct Format {
    const char* name;  // the file's name, its extension telling the format
    // Extra arguments for making the audio, handed on by SetUpTestSuite.
    std::vector<std::string> options;
    const char* field;  // where TagLyrics finds the text
};

// The order matters: tests take formats[0] as the MP3 and formats[1] as the FLAC file.
const std::vector<Format> formats = {
    {"song.mp3", {}, "ID3v2 USLT"},
    {"song.flac", {}, "Vorbis comment LYRICS"},
    {"song.ogg", {}, "Vorbis comment LYRICS"},
    {"song.opus", {}, "Vorbis comment LYRICS"},
    {"song.m4a", {}, "MP4 \xC2\xA9lyr"},
    {"faststart.m4a", {"-movflags", "+faststart"}, "MP4 \xC2\xA9lyr"},  // the movie box before the media data
};

// One tagged file of each format, made once for all tests and copied for each.
class LyricsEmbedderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = new ScratchFolder;
        for (const Format& format : formats) {
            const fs::path file = *library_ / format.name;
            ASSERT_TRUE(TrackFiles::makeAudio(file, 3, format.options)) << format.name;
            // Tagged before any test runs, so that embedding has other fields it could lose.
            TagLib::FileRef ref(file.c_str());
            TagLib::PropertyMap properties = ref.file()->properties();
            for (const auto& [key, value] : tags) properties.replace(key, TagLib::String(value, TagLib::String::UTF8));
            ref.file()->setProperties(properties);
            ASSERT_TRUE(ref.save()) << format.name;
        }
    }
    static void TearDownTestSuite() { delete library_; }

    // The format's file in the test's folder, mode 0640.
    fs::path track(const Format& format) {
        const fs::path file = folder_ / format.name;
        // Throws if the name is already there, hence the removal at the end of each loop pass in
        // the tests.
        fs::copy_file(*library_ / format.name, file);
        ::chmod(file.c_str(), 0640);
        return file;
    }

    // Lists hidden names too, so a leftover working file would show. The order is not fixed, so
    // callers compare a single name or only the count.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename());
        return names;
    }

    // GENRE and DATE are checked through TagLib directly, the other three through LibraryTrack.
    static inline const std::map<std::string, std::string> tags = {
        {"TITLE", "Salt"}, {"ARTIST", "Mira Vale"}, {"ALBUM", "Harbour"}, {"GENRE", "Folk"}, {"DATE", "2019"}};
    static inline ScratchFolder* library_ = nullptr;
    // Fresh for each test, as GoogleTest builds a new fixture object every time, while library_
    // lasts for the whole suite.
    ScratchFolder folder_;
};

// Opens the file anew, so the texts are those on disk. They are keyed by origin, such as "ID3v2
// USLT", which lets a test count the places that hold lyrics.
std::map<std::string, std::string> lyricsTexts(const fs::path& file) {
    TagLib::FileRef ref(file.c_str());
    std::map<std::string, std::string> texts;
    for (const auto& [origin, text] : quillo::lyrics::TagLyrics::of(*ref.file())) texts[origin] = text;
    return texts;
}

TEST_F(LyricsEmbedderTest, WritesSyncedAndPlainLyricsKeepingTagsAudioModeAndTimes) {
    for (const Format& format : formats) {
        for (const bool timed : {true, false}) {
            SCOPED_TRACE(std::string(format.name) + (timed ? " synced" : " plain"));
            const fs::path file = track(format);
            // Taken before embedding, to be compared with the packets afterwards.
            const auto packets = TrackFiles::audioPackets(file);
            ASSERT_TRUE(packets);
            std::string error;
            const auto before = LibraryTrack::read(file, folder_.path(), error);
            ASSERT_TRUE(before) << error;

            // Access time first, then modification time. They are set after the reads above, which
            // could move the access time, and their odd nanoseconds would expose a restore in
            // whole seconds.
            const struct timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
            ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);  // last read and changed long ago
            const std::string& lyrics = timed ? synced : plain;
            const auto outcome = LyricsEmbedder::embed(file, lyrics, timed);
            ASSERT_TRUE(outcome.written) << outcome.reason;
            struct stat status {};  // before anything reads the file again
            ASSERT_EQ(::stat(file.c_str(), &status), 0);
            // The mask leaves out the file type bits. 0640 is not what a new file commonly gets,
            // so a replacement that forgot to copy the mode would be noticed.
            EXPECT_EQ(status.st_mode & 07777, 0640u);
            EXPECT_EQ(status.st_atim.tv_sec, 1000000000);
            EXPECT_EQ(status.st_atim.tv_nsec, 123456789);
            EXPECT_EQ(status.st_mtim.tv_sec, 1100000000);
            EXPECT_EQ(status.st_mtim.tv_nsec, 987654321);

            const auto texts = lyricsTexts(file);
            EXPECT_EQ(texts.at(format.field), lyrics);
            // One side has to be a std::string; two char pointers would be compared by address.
            const bool mp3 = format.field == std::string("ID3v2 USLT");
            // Timed lyrics in an MP3 are stored twice, as USLT text and as SYLT lines; the other
            // cases store one text.
            EXPECT_EQ(texts.size(), mp3 && timed ? 2u : 1u);
            if (mp3 && timed) {
                // SYLT holds timed lines only, so [ar:] and [ti:] are missing here while USLT
                // keeps them. The empty line at 1.20 stays, as it marks where the first line ends.
                EXPECT_EQ(texts.at("ID3v2 SYLT"), "[00:00.50]first line\n[00:01.20]\n[00:02.00]晚风轻拂\n");
            }
            const auto after = LibraryTrack::read(file, folder_.path(), error);
            ASSERT_TRUE(after) << error;
            EXPECT_EQ(after->tagLyrics, timed ? LibraryTrack::TagLyrics::synced : LibraryTrack::TagLyrics::plain);
            EXPECT_EQ(after->track.title, "Salt");
            EXPECT_EQ(after->track.artist(), "Mira Vale");
            EXPECT_EQ(after->track.album, "Harbour");
            EXPECT_EQ(after->track.length, before->track.length);
            TagLib::FileRef ref(file.c_str());
            EXPECT_EQ(ref.file()->properties()["GENRE"].toString().to8Bit(true), "Folk");
            EXPECT_EQ(ref.file()->properties()["DATE"].toString().to8Bit(true), "2019");
            // Compared inside EXPECT_TRUE so that a failure does not print the packets.
            EXPECT_TRUE(TrackFiles::audioPackets(file) == packets) << "the audio changed";

            // The track is the only name left, so nothing used while writing stays beside it.
            EXPECT_EQ(folderNames(), std::vector<std::string>{format.name});
            fs::remove(file);
        }
    }
}

TEST_F(LyricsEmbedderTest, ReplacesTheLyricsTheTagsHeld) {
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        const fs::path file = track(format);
        ASSERT_TRUE(LyricsEmbedder::embed(file, synced, true).written);
        const auto outcome = LyricsEmbedder::embed(file, plain, false);
        ASSERT_TRUE(outcome.written) << outcome.reason;
        const auto texts = lyricsTexts(file);
        // For the MP3 this means the SYLT frame of the first embedding is gone too; otherwise the
        // old timed lines would outlive the new plain text.
        EXPECT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.at(format.field), plain);
        fs::remove(file);
    }
}

// A tag of version 2.3, which knows no UTF-8, is written as one: players that read only 2.3
// still find every frame.
TEST_F(LyricsEmbedderTest, KeepsAnID3v23TagAtItsVersion) {
    const fs::path file = track(formats[0]);
    {
        // The inner scope closes this handle before the embedder opens the file.
        TagLib::MPEG::File mp3(file.c_str());
        // Turns the tag into version 2.3 first, as TagLib writes 2.4 unless told otherwise.
        ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3));
    }
    const auto outcome = LyricsEmbedder::embed(file, synced, true);
    ASSERT_TRUE(outcome.written) << outcome.reason;
    TagLib::MPEG::File mp3(file.c_str());
    ASSERT_TRUE(mp3.ID3v2Tag());
    EXPECT_EQ(mp3.ID3v2Tag()->header()->majorVersion(), 3u);
    // The text includes Chinese characters, which Latin-1 cannot hold, so this also checks the
    // encoding chosen for a 2.3 tag.
    EXPECT_EQ(lyricsTexts(file).at("ID3v2 USLT"), synced);
    EXPECT_EQ(mp3.ID3v2Tag()->title().to8Bit(true), "Salt");
}

TEST_F(LyricsEmbedderTest, WritesTheFileALinkNamesAndKeepsTheLink) {
    const fs::path file = track(formats[1]);
    // The target is a bare file name, which is resolved from the link's own folder and not from
    // the working directory.
    fs::create_symlink(file.filename(), folder_ / "link.flac");
    const auto outcome = LyricsEmbedder::embed(folder_ / "link.flac", synced, true);
    ASSERT_TRUE(outcome.written) << outcome.reason;
    // Putting a new file over the link's own name would have turned it into a regular file.
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.flac"));
    EXPECT_EQ(lyricsTexts(file).at(formats[1].field), synced);
}

// A file-size limit (ulimit -f) that cuts the copy short, or lets it be made but not grow by
// all its new tags: the file stays byte for byte as it was, and nothing is left beside it.
TEST_F(LyricsEmbedderTest, LeavesTheFileAsItWasWhenTheCopyCannotBeMadeOrGrow) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    for (const Format& format : formats) {
        // For a file of 50,000 bytes the limits are 49,000, too small for even the copy, and
        // 51,000, enough for the copy but not for the added lyrics.
        for (const long room : {-1000L, 1000L}) {
            SCOPED_TRACE(std::string(format.name) + " with room for " + std::to_string(room) + " bytes more");
            const fs::path file = track(format);
            const std::string bytes = TrackFiles::read(file);
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one again without privileges.
            struct rlimit limited = unlimited;
            limited.rlim_cur = static_cast<rlim_t>(static_cast<long>(bytes.size()) + room);
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
            const auto outcome = LyricsEmbedder::embed(file, longSynced(), true);
            // Restored before any expectation, because the limit covers every file this process
            // writes, including the next copy and any redirected test output.
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
            EXPECT_FALSE(outcome.written);
            EXPECT_FALSE(outcome.reason.empty());
            EXPECT_TRUE(TrackFiles::read(file) == bytes) << "the file changed";
            // Also shows that a copy cut short has been removed.
            EXPECT_EQ(folderNames(), std::vector<std::string>{format.name});
            fs::remove(file);
        }
    }
    ::signal(SIGXFSZ, SIG_DFL);
}

TEST_F(LyricsEmbedderTest, RefusesWhatItCannotWriteSafelyAndSaysWhy) {
    const fs::path mp3 = track(formats[0]);
    // Gives the MP3 a link count of 2, which the first row below expects to be refused.
    fs::create_hard_link(mp3, folder_ / "other name.mp3");
    ASSERT_TRUE(TrackFiles::makeAudio(folder_ / "song.wv"));
    struct Case {
        fs::path file;
        std::string lyrics;
        bool synced;
        std::string reason;
    };
    // The MP3 keeps its second name throughout, yet the last three rows expect a reason about the
    // lyrics, so that reason has to win over the hard link. The byte FF never occurs in UTF-8.
    const std::vector<Case> cases = {
        {mp3, synced, true, "has 2 names (hard links): replacing it would leave the others without the lyrics"},
        {folder_ / "song.wv", plain, false, "lyrics are embedded only into MP3, FLAC, Ogg Vorbis, Opus and MP4 files"},
        {folder_ / "gone.mp3", plain, false, "No such file or directory"},
        {mp3, plain, true, "the lyrics have no timed lines"},
        {mp3, "", false, "there are no lyrics to embed"},
        {mp3, "bad \xFF bytes", false, "the lyrics are not text"},
    };
    const std::string bytes = TrackFiles::read(mp3);
    for (const Case& each : cases) {
        const auto outcome = LyricsEmbedder::embed(each.file, each.lyrics, each.synced);
        EXPECT_FALSE(outcome.written) << each.reason;
        // Looks for the reason anywhere in the message, so the message may say more around it.
        EXPECT_NE(outcome.reason.find(each.reason), std::string::npos) << outcome.reason;
    }
    EXPECT_TRUE(TrackFiles::read(mp3) == bytes) << "the file changed";
    // The MP3, its hard link and song.wv; the refused gone.mp3 must not have been created.
    EXPECT_EQ(folderNames().size(), 3u);
}

}  // namespace
