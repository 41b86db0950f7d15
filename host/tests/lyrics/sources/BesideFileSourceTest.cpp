// An LRC file beside a local track, found by the track's address.
#include "TrackFiles.h"
#include "lyrics/sources/BesideFileSource.h"
#include "trv/TRVLyrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using quillo::lyrics::BesideFileSource;
using quillo::lyrics::LyricsLookup;
using quillo::lyrics::TrackInfo;
using testing::HasSubstr;

// Nine "[" at least: the parser takes fewer for no lyrics at all.
const std::string lrc = "[ti:Evening]\n[ar:Test]\n[al:Tones]\n[by:quillo]\n[00:01.50]First line\n[00:04.00]Second line\n"
                        "[00:06.00]Third line\n[00:08.00]Fourth line\n[00:10.00]Last line\n";

// Each test writes files into a scratch folder and looks up a track by the address of its audio
// file. The audio file itself is not created, as the source goes by the name alone.
class BesideFile : public testing::Test {
protected:
    TrackInfo trackAt(const std::filesystem::path& audio) const {
        TrackInfo track;
        track.title = "Evening";
        track.url = TrackFiles::fileURL(audio);
        return track;
    }

    std::optional<quillo::lyrics::FoundLyrics> lookUp(const std::filesystem::path& audio) {
        // Notes from an earlier lookup would add up, and the tests below count them exactly.
        lookup = {};
        return BesideFileSource().lyricsFor(trackAt(audio), lookup);
    }

    ScratchFolder folder;
    LyricsLookup lookup;
};

// The last extension is the one replaced: "a.b.c.mp3" leads to "a.b.c.lrc", and a name without one
// just gains ".lrc". The name with "#", "%" and "?" checks that the address is decoded back to the
// real file name. The extension is found in lower, upper and mixed case.
TEST_F(BesideFile, FindsTheLrcFileOfTheSameBaseName) {
    const struct {
        const char* audio;
        const char* lyrics;
    } cases[] = {
        {"song.mp3", "song.lrc"},
        {"Song Two.flac", "Song Two.LRC"},
        {"three.ogg", "three.Lrc"},
        {"a.b.c.mp3", "a.b.c.lrc"},
        {"没有扩展名", "没有扩展名.lrc"},
        {"#1 & 50% off?.mp3", "#1 & 50% off?.lrc"},
    };
    for (const auto& c : cases) {
        TrackFiles::write(folder / c.lyrics, lrc);
        const auto found = lookUp(folder / c.audio);
        ASSERT_TRUE(found.has_value()) << c.audio;
        EXPECT_EQ(found->source, "file");
        EXPECT_EQ(found->origin, (folder / c.lyrics).string());
        EXPECT_EQ(found->ownFile, folder / c.lyrics);
        ASSERT_TRUE(found->isTimed());
        // The five timed lines count; the four tags at the top do not.
        EXPECT_EQ(found->lyrics->allTuples().size(), 5u);
    }
}

// Three time tags and six empty bracket pairs make up the nine "[" the parser asks for. The lyrics
// come out as UTF-8, while the found text remembers GB18030 for writing the file back.
TEST_F(BesideFile, KeepsTheEncodingItWasWrittenIn) {
    // "月亮" in GB18030, as Chinese lyrics files often are.
    TrackFiles::write(folder / "moon.lrc", "[00:01.00]\xD4\xC2\xC1\xC1\n[00:02.00]b\n[00:03.00]c\n[][][][][][]");
    const auto found = lookUp(folder / "moon.mp3");
    ASSERT_TRUE(found.has_value()) << testing::PrintToString(lookup.notes);
    EXPECT_EQ(found->text.encoding, "GB18030");
    EXPECT_EQ(found->lyrics->allTuples()[0]->line(), "月亮");
}

// Having no lyrics file is the usual case and not worth a note, whether the address is empty, a
// stream or a local track with nothing beside it.
TEST_F(BesideFile, GivesNothingSilentlyWithoutALocalFileOrAnLrcBesideIt) {
    for (const std::string& url : {std::string(""), std::string("http://radio.example/live.mp3"),
                                   TrackFiles::fileURL(folder / "alone.mp3")}) {
        TrackInfo track;
        track.url = url;
        LyricsLookup quiet;
        EXPECT_FALSE(BesideFileSource().lyricsFor(track, quiet).has_value()) << url;
        EXPECT_TRUE(quiet.notes.empty()) << url;
    }
}

// Each file gets past some simpler test. The binary one contains a time tag, "noTimes" has nine
// "[" but no time in them, and "huge" is 1,048,577 bytes, one more than 1 MiB.
TEST_F(BesideFile, SkipsAFileNoLyricsCanBeWithANote) {
    const struct {
        const char* name;
        std::string bytes;
        const char* note;
    } cases[] = {
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR[00:01.00]x", 27), "not a text file"},
        {"noTimes", "[ti:Only a title]\nno time tags [a][b][c][d][e][f][g][h]\n", "no timed LRC lines"},
        {"huge", std::string((1 << 20) + 1, 'a'), "larger than"},
        {"notUnicode", "[00:01.00]\xFF\xFE\xFF\xFE\x80\x80\n", "not a text file"},
    };
    for (const auto& c : cases) {
        TrackFiles::write(folder / (std::string(c.name) + ".lrc"), c.bytes);
        EXPECT_FALSE(lookUp(folder / (std::string(c.name) + ".mp3")).has_value()) << c.name;
        ASSERT_EQ(lookup.notes.size(), 1u) << c.name;
        EXPECT_THAT(lookup.notes[0], HasSubstr(c.note)) << c.name;
        // The note has to name the file as well as the reason, so that a user can find it.
        EXPECT_THAT(lookup.notes[0], HasSubstr(c.name));
    }
}

// Opening a FIFO for reading would block until a writer came, and /dev/zero has no end, so the
// kind of file must be known before any reading. The link to the device shows that the target's
// kind counts, not the link's.
TEST_F(BesideFile, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    ASSERT_EQ(::mkfifo((folder / "fifo.lrc").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.lrc");
    std::filesystem::create_symlink("/dev/zero", folder / "device.lrc");
    for (const char* name : {"fifo", "folder", "device"}) {
        EXPECT_FALSE(lookUp(folder / (std::string(name) + ".mp3")).has_value()) << name;
        ASSERT_EQ(lookup.notes.size(), 1u) << name;
        EXPECT_THAT(lookup.notes[0], HasSubstr("is not a regular file")) << name;
    }
}

// The lower-case name is tried first. Its three NUL bytes are skipped with a note and the search
// goes on to ".LRC", which adds no note of its own. The two names are separate files only where
// the file system tells case apart.
TEST_F(BesideFile, TriesTheNextCaseVariantAfterOneItSkips) {
    TrackFiles::write(folder / "mixed.lrc", std::string("\0\0\0", 3));
    TrackFiles::write(folder / "mixed.LRC", lrc);
    const auto found = lookUp(folder / "mixed.mp3");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->ownFile, folder / "mixed.LRC");
    EXPECT_EQ(lookup.notes.size(), 1u);
}

}  // namespace
