// The lyrics cache: where it is, what it writes, and the offsets and candidates kept in it.
#include "TrackFiles.h"
#include "lyrics/sources/CacheSource.h"
#include "lyrics/LrcText.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

namespace fs = std::filesystem;
using quillo::lyrics::CacheSource;
using quillo::lyrics::FoundLyrics;
using quillo::lyrics::LrcText;
using quillo::lyrics::LyricsCache;
using quillo::lyrics::LyricsKeeper;
using quillo::lyrics::LyricsLookup;
using quillo::lyrics::TrackInfo;
using testing::HasSubstr;

// Four header tags and five timed lines, so exactly nine "[". Tests that cut this text down would
// risk having it taken for no lyrics.
const std::string lrc = "[ti:Evening]\n[ar:Test]\n[al:Tones]\n[by:quillo]\n[00:01.50]First line\n[00:04.00]Second line\n"
                        "[00:06.00]Third line\n[00:08.00]Fourth line\n[00:10.00]Last line\n";

// The cache joins the artists with ", " and puts " - " before the title, so this track is kept as
// "Test, Tones - Evening.lrc". Tests below spell that name out and depend on these values.
TrackInfo evening() {
    TrackInfo track;
    track.title = "Evening";
    track.artists = {"Test", "Tones"};
    return track;
}

// A directory iterator gives its entries in no fixed order, so the names are sorted before a test
// compares them with a list.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets or unsets an environment variable for one scope and puts the former state back at its end.
// The environment belongs to the whole process, so a value left behind would reach the tests that
// run later. The name is held as a pointer and has to outlive the object, as a string literal
// does.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv gave. A variable that was not set leaves old_ empty, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value unsets the variable, while "" sets it to an empty string. The table below
        // needs both, since they are different states that must lead to the same folder.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Environment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LyricsCacheFolder, FollowsTheBaseDirectorySpecification) {
    const struct {
        const char* cacheHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/var/cache/me", "/home/me", "/var/cache/me/quillo/lyrics"},
        {nullptr, "/home/me", "/home/me/.cache/quillo/lyrics"},
        {"", "/home/me", "/home/me/.cache/quillo/lyrics"},
        {"relative/cache", "/home/me", "/home/me/.cache/quillo/lyrics"},  // only an absolute path counts
    };
    // With the cache home set to /var/cache/me the home is not used. Unset, empty or relative, it
    // gives way to /home/me with "/.cache" added, and "quillo/lyrics" follows in either case.
    for (const auto& c : cases) {
        const Environment cacheHome("XDG_CACHE_HOME", c.cacheHome);
        const Environment home("HOME", c.home);
        // The message swaps a null for "(unset)", as a null char pointer must not be streamed.
        EXPECT_EQ(LyricsCache::standardDirectory(), c.folder) << (c.cacheHome ? c.cacheHome : "(unset)");
    }
}

// Gives a test its own scratch folder and a cache three levels down in it. The cache folder does
// not exist at the start, so a test can tell whether a write made it.
class Cache : public testing::Test {
protected:
    fs::path directory() const { return folder / "cache" / "quillo" / "lyrics"; }

    // Must stay declared before cache: members are built in order of declaration, and the
    // initializer of cache calls directory(), which reads folder.
    ScratchFolder folder;
    LyricsCache cache{directory()};
};

TEST_F(Cache, WritesOneUtf8FilePerArtistAndTitleInAPrivateFolder) {
    std::string error;
    ASSERT_TRUE(cache.write(evening(), lrc, error)) << error;
    // The second write has the same artists and title and so the same file name. It must replace
    // the first text, leaving one entry and no temporary file beside it.
    ASSERT_TRUE(cache.write(evening(), lrc + "[00:12.00]Again\n", error)) << error;

    EXPECT_EQ(entriesOf(directory()), std::vector<std::string>{"Test, Tones - Evening.lrc"});
    EXPECT_EQ(TrackFiles::read(directory() / "Test, Tones - Evening.lrc"), lrc + "[00:12.00]Again\n");
    struct stat info {};
    ASSERT_EQ(::stat(directory().c_str(), &info), 0);
    // st_mode also carries the file type, so the mask keeps just the nine permission bits for the
    // comparison.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((directory() / "Test, Tones - Evening.lrc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);  // not the temporary file's 0600
}

TEST_F(Cache, ReplacesALinkInTheCacheInsteadOfWritingWhereItPoints) {
    fs::create_directories(directory());
    TrackFiles::write(folder / "outside.txt", "keep me");
    // The link sits under the very name the write will use. Opening that name for writing would
    // follow the link and overwrite outside.txt; putting a new file in place of the entry does
    // not.
    fs::create_symlink(folder / "outside.txt", directory() / "Test, Tones - Evening.lrc");
    std::string error;
    ASSERT_TRUE(cache.write(evening(), lrc, error)) << error;
    EXPECT_EQ(TrackFiles::read(folder / "outside.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(directory() / "Test, Tones - Evening.lrc"));
    EXPECT_EQ(TrackFiles::read(directory() / "Test, Tones - Evening.lrc"), lrc);
}

// Sets a file's times (not a link's target's) the hours back.
void age(const fs::path& path, int hours) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - hours * 3600;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // Without AT_SYMLINK_NOFOLLOW the call would change outside.txt for the symlink case and leave
    // the link itself looking new.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(Cache, AWriteSweepsTheHiddenFilesThatKilledWritesLeftAndNothingElse) {
    const std::string cut(200, 'x');  // a long name's hidden file keeps its first 200 bytes
    enum Kind { regular, subfolder, symlink };
    // A hidden file is swept when its name is a dot, a name the cache writes (or a cut one of 200
    // bytes), a dot and six letters or digits, and when it is old enough. The cases kept each
    // break one condition: "Ab3dE" has five characters, "Ab-dE9" has a dash, ".notes" has no cache
    // ending, and one file is 0 hours old. A folder or a link stays even when its name fits.
    const struct {
        std::string name;
        Kind kind;
        int hoursOld;
        bool swept;
    } cases[] = {
        {".Test - Old.lrc.Ab3dE9",          regular,   2, true},
        {".Ann - Song.lrclib.miss.q1W2e3",  regular,   2, true},
        {"." + cut + ".Zx81Qq",             regular,   2, true},
        {".Test - Old.lrc.Zz9yX8",          regular,   0, false},  // a write under way
        {"Test - Old.lrc",                  regular,   2, false},  // the cache's own lyrics
        {".notes.Ab3dE9",                   regular,   2, false},  // no name the cache writes
        {".Test - Old.lrc.Ab3dE",           regular,   2, false},
        {".Test - Old.lrc.Ab-dE9",          regular,   2, false},
        {".Test - Old.lrc.Fo1der",          subfolder, 2, false},
        {".Test - Old.lrc.L1nkss",          symlink,   2, false},
    };
    fs::create_directories(directory());
    TrackFiles::write(folder / "outside.txt", "keep me");
    for (const auto& c : cases) {
        const fs::path path = directory() / c.name;
        if (c.kind == regular) TrackFiles::write(path, "left");
        if (c.kind == subfolder) fs::create_directory(path);
        if (c.kind == symlink) fs::create_symlink(folder / "outside.txt", path);
        // Times are set after the entry is made, since making it stamps it with the present time.
        age(path, c.hoursOld);
    }
    std::string error;
    // There is no separate call for the sweep: an ordinary write of another track's lyrics does it
    // in the same folder.
    ASSERT_TRUE(cache.write(evening(), lrc, error)) << error;
    // symlink_status looks at the entry itself. Plain exists(path) would follow the link and
    // report on outside.txt instead.
    for (const auto& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(directory() / c.name)), !c.swept) << c.name;
    EXPECT_EQ(TrackFiles::read(folder / "outside.txt"), "keep me");
}

// Run as an ordinary user (root searches any folder), in a child so that the test keeps its own.
TEST_F(Cache, AFolderThatCannotBeSearchedKeepsNothingAndSaysWhy) {
    constexpr uid_t nobody = 65534;
    fs::create_directories(directory());
    // Mode 0600 takes away the search bit: the owner may list the names in the folder but cannot
    // reach an entry through it.
    ASSERT_EQ(::chmod(directory().c_str(), 0600), 0);
    if (::geteuid() == 0) {
        // Hands over each folder from the cache up to and including the scratch folder, so that
        // the child can still get as far as the cache folder after giving up root. The failure
        // then comes from the mode 0600 alone.
        for (fs::path part = directory(); part != folder.path().parent_path(); part = part.parent_path())
            ASSERT_EQ(::chown(part.c_str(), nobody, nobody), 0) << part;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit on both paths. It runs no destructors or exit handlers and does
    // not go on as a second copy of the test program; its exit status is its whole report.
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Status 3 tells a failure to switch user from status 1, a wrong result of the write.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
        std::string error;
        const bool written = cache.write(evening(), lrc, error);
        ::_exit(!written && error.find("cannot reach " + directory().string() + "/") == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit status has a meaning only for a child that exited by itself, so this is asserted
    // before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not the reason, or kept";
    ::chmod(directory().c_str(), 0700);
}

TEST_F(Cache, KeepsNothingForATrackWithoutATitle) {
    TrackInfo untitled = evening();
    untitled.title = "";
    std::string error;
    EXPECT_FALSE(cache.write(untitled, lrc, error));
    EXPECT_THAT(error, HasSubstr("without a title"));
    // The refusal comes before any folder is made, so a track that cannot be kept leaves no trace
    // on disk.
    EXPECT_FALSE(fs::exists(directory()));
}

TEST_F(Cache, HostileTitlesStayInsideTheCache) {
    for (const char* title : {"../../escape", "/etc/passwd", "..", "a/../../b", "\x01\x02"}) {
        TrackInfo track = evening();
        // Without artists the title alone has to make the file name, so nothing stands in front of
        // a leading ".." or "/".
        track.artists = {};
        track.title = title;
        std::string error;
        ASSERT_TRUE(cache.write(track, lrc, error)) << title << ": " << error;
    }
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"cache"});
    // Two levels up from the cache folder is "cache", so "../../escape" taken as a path would show
    // here as a second entry.
    EXPECT_EQ(entriesOf(folder / "cache"), std::vector<std::string>{"quillo"});
    // Five titles give five files: no two are cleaned down to the same name, and the one of
    // control characters alone still gets a name.
    EXPECT_EQ(entriesOf(directory()).size(), 5u);
}

TEST_F(Cache, TheSourceGivesWhatWasWritten) {
    // The same lookup serves the miss and the hit, so the empty notes at the end show that an
    // absent cache file is not worth a note either.
    LyricsLookup lookup;
    EXPECT_FALSE(CacheSource(cache).lyricsFor(evening(), lookup).has_value());
    std::string error;
    ASSERT_TRUE(cache.write(evening(), lrc, error)) << error;
    const auto found = CacheSource(cache).lyricsFor(evening(), lookup);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->source, "cache");
    EXPECT_EQ(found->origin, (directory() / "Test, Tones - Evening.lrc").string());
    EXPECT_EQ(found->text.text, lrc);
    EXPECT_TRUE(found->isTimed());
    EXPECT_TRUE(lookup.notes.empty());
}

// The base class is built first, so the inherited cache is ready when the keeper is given it.
class Keeper : public Cache {
protected:
    LyricsKeeper keeper{cache};
};

TEST_F(Keeper, SavesAnOffsetIntoTheLyricsOwnFileInItsEncoding) {
    const std::string gb18030 = "[ti:\xD4\xC2\xC1\xC1]\n" + lrc;  // "月亮" in GB18030
    TrackFiles::write(folder / "moon.lrc", gb18030);
    // The text is held in UTF-8 while "GB18030" records how the file is encoded. The path in the
    // last argument makes this file the place for a save; the lyrics in the next test have none
    // and go to the cache.
    FoundLyrics found("file", (folder / "moon.lrc").string(), {"[ti:月亮]\n" + lrc, "GB18030", false},
                      LrcText::timed("[ti:月亮]\n" + lrc, LrcText::Origin::own), folder / "moon.lrc");
    std::string error;
    ASSERT_TRUE(keeper.saveOffset(found, evening(), 1.2, error)) << error;
    // 1.2 seconds become 1200 milliseconds in a tag at the front. The bytes after it are the old
    // ones, so the title has gone back to GB18030 without loss.
    EXPECT_EQ(TrackFiles::read(folder / "moon.lrc"), "[offset:1200]\n" + gb18030);
    EXPECT_EQ(found.text.text, "[offset:1200]\n[ti:月亮]\n" + lrc);
    EXPECT_FALSE(fs::exists(directory())) << "nothing goes to the cache";
}

TEST_F(Keeper, SavesAnOffsetOfLyricsWithoutAFileIntoTheCache) {
    const fs::path audio = folder / "tagged.flac";
    TrackFiles::write(audio, "stands for an audio file");
    for (const char* source : {"tags", "player", "site", "cache"}) {
        // Each round starts from text without an offset and overwrites the same cache file, so one
        // "[offset:-250]" is expected, not one more per source. -0.25 seconds are written as -250
        // milliseconds.
        FoundLyrics found(source, "somewhere", {lrc, "UTF-8", false}, LrcText::timed(lrc, LrcText::Origin::own));
        std::string error;
        ASSERT_TRUE(keeper.saveOffset(found, evening(), -0.25, error)) << source << ": " << error;
        EXPECT_EQ(TrackFiles::read(directory() / "Test, Tones - Evening.lrc"), "[offset:-250]\n" + lrc) << source;
        EXPECT_EQ(found.text.text, "[offset:-250]\n" + lrc);
    }
    EXPECT_EQ(TrackFiles::read(audio), "stands for an audio file");
}

TEST_F(Keeper, HasNoOffsetToSaveForPlainText) {
    // The null lyrics mark the text as plain. An offset shifts timed lines, so there is nothing to
    // save and the cache folder must not appear.
    FoundLyrics found("player", "xesam:asText", {"just words", "UTF-8", false}, nullptr);
    std::string error;
    EXPECT_FALSE(keeper.saveOffset(found, evening(), 1.0, error));
    EXPECT_THAT(error, HasSubstr("no timing"));
    EXPECT_FALSE(fs::exists(directory()));
}

TEST_F(Keeper, KeepsACandidatesLyricsInTheCache) {
    const auto candidate = TRVSong::songWithTitle("Evening", "Test", std::nullopt);
    // Lyrics that are attached but hold no text are refused, and the same candidate is accepted
    // below once its text is set.
    candidate->setLyrics(TRVLyrics::lyrics());
    std::string error;
    EXPECT_FALSE(keeper.keepCandidate(*candidate, evening(), error));
    EXPECT_THAT(error, HasSubstr("no lyrics text"));

    candidate->lyrics()->setAbsoluteString(lrc);
    ASSERT_TRUE(keeper.keepCandidate(*candidate, evening(), error)) << error;
    EXPECT_EQ(TrackFiles::read(directory() / "Test, Tones - Evening.lrc"), lrc);
}

}  // namespace
