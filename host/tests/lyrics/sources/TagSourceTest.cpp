// Lyrics in a local track's tags, written here with TagLib into files that ffmpeg made.
#include "TrackFiles.h"
#include "lyrics/sources/TagSource.h"
#include "trv/TRVLyrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using quillo::lyrics::LyricsLookup;
using quillo::lyrics::TagSource;
using quillo::lyrics::TrackInfo;
using testing::HasSubstr;

// TagLib reads a std::string as Latin-1 unless told otherwise, which would garble the Chinese
// lines.
TagLib::String utf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

// Nine "[" at least, as the parser wants; the first line's text tells which tag it came from.
std::string lrcSaying(const std::string& first) {
    // Four ID tags and five time tags, nine "[" in all. The given text is at one second, so it
    // becomes the first timed line, the one the tests compare.
    return "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[00:01.00]" + first + "\n[00:02.00]two\n[00:03.00]three\n[00:04.00]four\n"
           "[00:05.00]five\n";
}

// Has no time tag, so the source must pass it over and go on to the next text.
const std::string plain = "Words without times\nline after line\n";

// Adds one USLT frame. A tag may hold several, told apart by their description, so this can be
// called more than once on the same tag.
void addUnsynchronised(TagLib::ID3v2::Tag& tag, const std::string& text, const std::string& description = "") {
    auto* frame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
    frame->setText(utf8(text));
    frame->setDescription(utf8(description));
    // The tag owns the frame from here on and deletes it.
    tag.addFrame(frame);
}

// Adds one SYLT frame. The format says what the numbers in the lines mean, milliseconds or MPEG
// frames; the numbers themselves are stored as given.
void addSynchronised(TagLib::ID3v2::Tag& tag, TagLib::ID3v2::SynchronizedLyricsFrame::TimestampFormat format,
                     const std::vector<std::pair<unsigned, std::string>>& lines) {
    auto* frame = new TagLib::ID3v2::SynchronizedLyricsFrame(TagLib::String::UTF8);
    frame->setTimestampFormat(format);
    TagLib::ID3v2::SynchronizedLyricsFrame::SynchedTextList list;
    for (const auto& [time, text] : lines) list.append({time, utf8(text)});
    frame->setSynchedText(list);
    tag.addFrame(frame);
}

// Times in milliseconds when the format says so. A newline at the start of a text marks a new line
// in SYLT; the other newline and the empty text are there to test the making of LRC. Nine entries
// give nine time tags, just enough for the parser.
const std::vector<std::pair<unsigned, std::string>> syltLines = {
    {0, "\nSYLT start"}, {1500, "\n一万次日落"}, {61250, "a minute\nlater"}, {62000, ""},
    {63000, "e"}, {64000, "f"}, {65000, "g"}, {66000, "h"}, {67000, "i"},
};

// One file to make, tag and look up. The extension of its name also chooses the codec, so it must
// be one that makeAudio knows.
struct TaggedCase {
    const char* file;
    // Opens the finished audio file, adds the tags and saves; the TagLib file closes when the
    // function returns, before the source reads it.
    std::function<void(const fs::path&)> tag;
    const char* origin;  // none: nothing to be found
    const char* firstLine;
};

// The SYLT case must stay first, as another test takes it by index 0. Where a file holds two
// texts, the one that should lose is added first, so that taking simply the first text would fail.
const TaggedCase taggedCases[] = {
    {"sylt.mp3",
     [](const fs::path& path) {
         // Passing true makes the tag if the file has none; the later calls then get that same
         // tag. The USLT text is timed as well, so SYLT has to win by its kind.
         TagLib::MPEG::File file(path.c_str());
         addUnsynchronised(*file.ID3v2Tag(true), lrcSaying("USLT, not taken"));
         addSynchronised(*file.ID3v2Tag(), TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds, syltLines);
         file.save();
     },
     "ID3v2 SYLT", "SYLT start"},
    {"uslt.mp3",
     [](const fs::path& path) {
         TagLib::MPEG::File file(path.c_str());
         // The plain frame comes first; the source must look on to the second USLT frame for
         // times.
         addUnsynchronised(*file.ID3v2Tag(true), plain, "plain");
         addUnsynchronised(*file.ID3v2Tag(), lrcSaying("USLT"), "timed");
         file.save();
     },
     "ID3v2 USLT", "USLT"},
    {"frames.mp3",  // times in MPEG frames, then only plain words
     [](const fs::path& path) {
         TagLib::MPEG::File file(path.c_str());
         // Times counted in MPEG frames are not turned into seconds, and the plain USLT beside
         // them is not timed, so the file gives nothing, and no note either.
         addSynchronised(*file.ID3v2Tag(true), TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMpegFrames, syltLines);
         addUnsynchronised(*file.ID3v2Tag(), plain);
         file.save();
     },
     nullptr, nullptr},
    {"ape.mp3",
     [](const fs::path& path) {
         TagLib::MPEG::File file(path.c_str());
         file.APETag(true)->addValue("Lyrics", utf8(lrcSaying("APE in MP3")));
         file.save();
     },
     "APE Lyrics", "APE in MP3"},
    {"vorbis.flac",
     [](const fs::path& path) {
         TagLib::FLAC::File file(path.c_str());
         // LYRICS is there but plain, so the search must go on to UNSYNCEDLYRICS.
         file.xiphComment(true)->addField("LYRICS", utf8(plain));
         file.xiphComment()->addField("UNSYNCEDLYRICS", utf8(lrcSaying("FLAC UNSYNCEDLYRICS")));
         file.save();
     },
     "Vorbis comment UNSYNCEDLYRICS", "FLAC UNSYNCEDLYRICS"},
    {"vorbis.ogg",
     [](const fs::path& path) {
         TagLib::Ogg::Vorbis::File file(path.c_str());
         file.tag()->addField("LYRICS", utf8(lrcSaying("Ogg LYRICS")));
         file.save();
     },
     "Vorbis comment LYRICS", "Ogg LYRICS"},
    {"mp4.m4a",
     [](const fs::path& path) {
         TagLib::MP4::File file(path.c_str());
         file.tag()->setItem("\251lyr", TagLib::MP4::Item(TagLib::StringList(utf8(lrcSaying("MP4 lyr")))));
         file.save();
     },
     "MP4 \u00A9lyr", "MP4 lyr"},
    {"ape.wv",
     [](const fs::path& path) {
         TagLib::WavPack::File file(path.c_str());
         file.APETag(true)->addValue("Lyrics", utf8(lrcSaying("WavPack APE")));
         file.save();
     },
     "APE Lyrics", "WavPack APE"},
    {"untagged.flac", [](const fs::path&) {}, nullptr, nullptr},
};

class Tags : public testing::Test {
protected:
    std::optional<quillo::lyrics::FoundLyrics> lookUp(const fs::path& audio) {
        // Emptied for each lookup, so that a loop over several files doesn't see the notes of the
        // one before.
        lookup = {};
        TrackInfo track;
        // The source gets the track as a player names it, by URL, and has to undo the escapes to
        // find the file.
        track.url = TrackFiles::fileURL(audio);
        return TagSource().lyricsFor(track, lookup);
    }

    ScratchFolder folder;
    LyricsLookup lookup;
};

TEST_F(Tags, TakesTheFirstTagTextThatIsTimed) {
    for (const auto& c : taggedCases) {
        const fs::path audio = folder / c.file;
        ASSERT_TRUE(TrackFiles::makeAudio(audio)) << c.file;
        c.tag(audio);
        const auto found = lookUp(audio);
        EXPECT_TRUE(lookup.notes.empty()) << c.file << ": " << testing::PrintToString(lookup.notes);
        if (!c.origin) {
            // The message is put together only when the expectation fails, and then there is an
            // origin to read.
            EXPECT_FALSE(found.has_value()) << c.file << " gave " << found->origin;
            continue;
        }
        ASSERT_TRUE(found.has_value()) << c.file;
        EXPECT_EQ(found->source, "tags");
        // The origin names both the tag and the file, as in "ID3v2 SYLT of /tmp/x/sylt.mp3".
        EXPECT_EQ(found->origin, std::string(c.origin) + " of " + audio.string());
        EXPECT_FALSE(found->ownFile.has_value()) << "a save must never go into the audio file";
        ASSERT_TRUE(found->isTimed());
        EXPECT_EQ(found->lyrics->allTuples()[0]->line(), c.firstLine) << c.file;
    }
}

TEST_F(Tags, MakesSynchronisedLyricsIntoLrcText) {
    const fs::path audio = folder / "sylt.mp3";
    ASSERT_TRUE(TrackFiles::makeAudio(audio));
    taggedCases[0].tag(audio);
    const auto found = lookUp(audio);
    ASSERT_TRUE(found.has_value());
    // Milliseconds become minutes, seconds and hundredths: 61250 is 1 min 1.25 s, so [01:01.25].
    // The newline at the start of a text is dropped and one inside becomes a space, since an LRC
    // line cannot hold a break. An empty text keeps its time tag.
    EXPECT_THAT(found->text.text, testing::StartsWith("[00:00.00]SYLT start\n"
                                                      "[00:01.50]一万次日落\n"
                                                      "[01:01.25]a minute later\n"
                                                      "[01:02.00]\n"));
    // The empty line counts too: nine entries, nine timed lines.
    EXPECT_EQ(found->lyrics->allTuples().size(), syltLines.size());
}

TEST_F(Tags, SaysWhyAFileCannotBeRead) {
    // Opening a FIFO to read waits for a writer, and none ever comes here. The source has to check
    // the kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo((folder / "fifo.mp3").c_str(), 0600), 0);
    // A regular file with an audio name but no tags in it: nothing found, and nothing to tell.
    TrackFiles::write(folder / "noise.mp3", std::string(4096, '\xFF'));
    const struct {
        const char* file;
        const char* note;  // none: nothing to tell
    } cases[] = {
        {"missing.mp3", "is missing"},
        {"fifo.mp3", "is not a regular file"},
        {"noise.mp3", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(lookUp(folder / c.file).has_value()) << c.file;
        if (!c.note) {
            EXPECT_TRUE(lookup.notes.empty()) << c.file;
            continue;
        }
        ASSERT_EQ(lookup.notes.size(), 1u) << c.file;
        EXPECT_THAT(lookup.notes[0], HasSubstr(c.note)) << c.file;
    }
}

TEST_F(Tags, SkipsATextTooLargeForLyrics) {
    const fs::path audio = folder / "huge.flac";
    ASSERT_TRUE(TrackFiles::makeAudio(audio));
    {
        // The inner block closes the file before the source opens it.
        TagLib::FLAC::File file(audio.c_str());
        // The text is timed and well formed, but its first line alone is 2097152 bytes, so size is
        // the one reason to skip it.
        file.xiphComment(true)->addField("LYRICS", utf8(lrcSaying(std::string(2 << 20, 'x'))));
        file.save();
    }
    EXPECT_FALSE(lookUp(audio).has_value());
    ASSERT_EQ(lookup.notes.size(), 1u);
    EXPECT_THAT(lookup.notes[0], HasSubstr("larger than"));
}

}  // namespace
