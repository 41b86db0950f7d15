// `quillo fetch` as a user runs it: the built program over a library the test makes with ffmpeg
// and tags with TagLib, against the sample site of this test process.
#include "QuilloProgram.h"
#include "SharedSiteTest.h"
#include "TrackFiles.h"
#include "fetch/LibraryTrack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using quillo::fetch::LibraryTrack;
using testing::HasSubstr;

// Goes into the tags of mix/tagged.flac, the one track in the library that starts out with synced
// lyrics.
const std::string kSyncedTags =
    "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[00:00.10]one\n[00:00.20]two\n[00:00.30]three\n[00:00.40]four\n[00:00.50]five\n";

// A file to be made and the tags it gets. With no tags at all the file stays as ffmpeg made it,
// and the program has the file's name alone to go by.
struct Track {
    std::string path;  // below the library
    std::map<std::string, std::string> tags;
};

// The library of these tests: one track of each kind, in several formats and folders.
const std::vector<Track> kLibrary = {
    {"Ivy Marsh/Small Hours/01 Lantern Song.mp3", {{"TITLE", "Lantern Song"}, {"ARTIST", "Ivy Marsh"}, {"ALBUM", "Small Hours"}}},
    {"Ivy Marsh/Small Hours/02 Quiet Room.flac", {{"TITLE", "Quiet Room"}, {"ARTIST", "Ivy Marsh"}}},
    {"Ivy Marsh/Small Hours/03 Hum.ogg", {{"TITLE", "Hum"}, {"ARTIST", "Ivy Marsh"}}},
    {"loose/Ivy Marsh - Borrowed Tune.m4a", {}},
    {"mix/borrowed.opus", {{"TITLE", "Borrowed Tune"}, {"ARTIST", "Ivy Marsh"}, {"ALBUM", "Summer Mix"}, {"COMPILATION", "1"}}},
    {"mix/nowhere.mp3", {{"TITLE", "Nowhere Song"}, {"ARTIST", "No One Known"}}},
    {"mix/sunset.flac", {{"TITLE", "一万次日落"}, {"ARTIST", "陈默"}}},
    {"mix/tagged.flac", {{"TITLE", "Lantern Song"}, {"ARTIST", "Ivy Marsh"}, {"LYRICS", kSyncedTags}}},
    {"mix/name \xff\xfe.mp3", {{"TITLE", "Lantern Song"}, {"ARTIST", "Ivy Marsh"}}},
};

// Replaces the named fields and keeps the others, so a test can add LYRICS to a track of the
// library without losing its title. A failed assertion leaves this function but not its caller.
void tag(const fs::path& file, const std::map<std::string, std::string>& fields) {
    if (fields.empty()) return;
    TagLib::FileRef ref(file.c_str());
    ASSERT_FALSE(ref.isNull()) << file;
    TagLib::PropertyMap properties = ref.file()->properties();
    // The encoding has to be named: TagLib takes a std::string for Latin-1 otherwise, and the
    // Chinese title would be garbled.
    for (const auto& [key, value] : fields) properties.replace(key, TagLib::String(value, TagLib::String::UTF8));
    ref.file()->setProperties(properties);
    ASSERT_TRUE(ref.save()) << file;
}

// Every file below the folder with its bytes, by its path below it.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    // Two of these maps are equal when no file was added, removed or changed by a byte. Folders
    // are not listed, so an empty one goes unnoticed, and the folder itself must exist.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = TrackFiles::read(entry.path());
    }
    return files;
}

std::vector<nlohmann::json> rowsOf(const std::string& out) {
    std::vector<nlohmann::json> rows;
    std::istringstream lines(out);
    // Each line must be a JSON value of its own. Anything else on standard output makes parse
    // throw, which fails the test.
    for (std::string line; std::getline(lines, line);) rows.push_back(nlohmann::json::parse(line));
    return rows;
}

// The rows by the file's path below the library.
std::map<std::string, nlohmann::json> rowsByFile(const std::string& out, const fs::path& library) {
    std::map<std::string, nlohmann::json> rows;
    // The key is the path as the JSON gives it, so a name with bytes that are no UTF-8 has to be
    // looked up with U+FFFD in their place. A second row for one file would replace the first.
    for (auto& row : rowsOf(out)) rows[fs::relative(row["file"].get<std::string>(), library).string()] = row;
    return rows;
}

using Clock = std::chrono::steady_clock;

// Looks at the condition every few milliseconds until it holds; false when it has not in 20 s.
bool waitFor(const std::function<bool()>& holds) {
    // The limit only bounds a failing test; a condition that holds at once returns without any
    // sleep.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!holds()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Gives each test a fresh library and a fresh cache, both below scratch_. Runs within one test
// share that cache, which is what the tests of remembered misses and resumed runs rest on. The
// requests the site has seen are kept apart from this, so a test that counts them in a later run
// clears them first.
class FetchCommand : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        fs::create_directories(library_);
        for (const Track& track : kLibrary) {
            const fs::path file = library_ / track.path;
            fs::create_directories(file.parent_path());
            ASSERT_TRUE(TrackFiles::makeAudio(file)) << track.path;
            tag(file, track.tags);
        }
        // A track by its name but not by its content. It is why a run over the whole library ends
        // with exit code 1 even when all else goes well.
        TrackFiles::write(library_ / "mix/fake.mp3", "no audio in here");
    }

    QuilloProgram fetch(std::vector<std::string> arguments, QuilloProgram::Options options = {}) const {
        // Paced only where the pacing is what is tried.
        if (!paced_) arguments.insert(arguments.begin(), "--unpaced-loopback");
        // The arguments are put together from back to front. The program gets the two --set pairs,
        // then fetch, then --unpaced-loopback unless paced_ is set, then what the caller gave.
        arguments.insert(arguments.begin(), {"--set", "LrclibURLBase=" + site().lrclibBase(), "--set",
                                             "MercuryURLBase=" + site().lyricsBase(), "fetch"});
        // The cache goes into the scratch folder, so a run neither reads nor fills the cache of
        // the user who runs the tests.
        options.environment.push_back("XDG_CACHE_HOME=" + (scratch_ / "cache").string());
        return QuilloProgram::run(arguments, options);
    }
    // Whether a request to the site whose path and query hold the text has come.
    static bool requested(const std::string& text) {
        // Callers look for a single word such as Lantern, because a space in a title does not
        // stand as a space in a URL.
        const auto all = site().requests();
        return std::any_of(all.begin(), all.end(), [&](const std::string& request) { return request.find(text) != std::string::npos; });
    }
    // A library of its own: the tracks, each with its title and artist.
    fs::path smallLibrary(const std::vector<Track>& tracks) const {
        // The folder is the same for each call, so a second call in one test would add to the
        // first library. No folders are made below it: the track paths should be bare file names.
        const fs::path folder = scratch_ / "small";
        fs::create_directories(folder);
        for (const Track& track : tracks) {
            EXPECT_TRUE(TrackFiles::makeAudio(folder / track.path)) << track.path;
            tag(folder / track.path, track.tags);
        }
        return folder;
    }
    QuilloProgram fetchJson(std::vector<std::string> arguments = {}) const {
        // The caller's options end up between --json and the library's path.
        arguments.insert(arguments.begin(), "--json");
        arguments.push_back(library_.string());
        return fetch(arguments);
    }
    // The timed lines `quillo lrc` reads in the file.
    static std::string parsedBack(const fs::path& file) {
        // Reading the file with the program's own lrc command shows that the lyrics written are
        // lyrics the program can read, which a look at the bytes would not.
        const QuilloProgram run = QuilloProgram::run({"lrc", file.string()});
        EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
        return run.out;
    }

    // Must be set before fetch is called, which reads it as it builds the arguments.
    bool paced_ = false;
    ScratchFolder scratch_;
    // Built from scratch_, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path library_ = scratch_ / "library";
};

TEST_F(FetchCommand, KeepsWhatEachTrackCallsForAndSaysSo) {
    const QuilloProgram run = fetchJson();
    EXPECT_EQ(run.exitCode, 1) << run.err;  // the file without audio failed
    const auto rows = rowsByFile(run.out, library_);
    struct Expected {
        // An empty source is not checked. An empty written means that no file is expected;
        // otherwise it is a name in the track's own folder.
        std::string file, result, source, written, firstLine;
    };
    const std::vector<Expected> expected = {
        {"Ivy Marsh/Small Hours/01 Lantern Song.mp3", "saved", "lrclib", "01 Lantern Song.lrc", "[00:00.10] Light the lantern"},
        {"Ivy Marsh/Small Hours/02 Quiet Room.flac", "missed", "lrclib", "", ""},
        {"Ivy Marsh/Small Hours/03 Hum.ogg", "instrumental", "lrclib", "", ""},
        {"loose/Ivy Marsh - Borrowed Tune.m4a", "saved", "lrclib", "Ivy Marsh - Borrowed Tune.lrc", "[00:00.10] Borrowed a tune"},
        // The same song as the track before, whose lyrics may be in the cache by then: no source told.
        {"mix/borrowed.opus", "saved", "", "borrowed.lrc", "[00:00.10] Borrowed a tune"},
        {"mix/nowhere.mp3", "missed", "", "", ""},
        {"mix/sunset.flac", "saved", "mercury", "sunset.lrc", "[00:00.00] 一万次日落 - 陈默"},
        {"mix/tagged.flac", "skipped", "", "", ""},
        // JSON holds the bytes that are no UTF-8 as U+FFFD.
        {"mix/name \uFFFD\uFFFD.mp3", "saved", "", "name \xff\xfe.lrc", "[00:00.10] Light the lantern"},
        {"mix/fake.mp3", "failed", "", "", ""},
    };
    // Together with the lookup of each file below, the count shows that there are no rows beyond
    // the expected ones.
    EXPECT_EQ(rows.size(), expected.size()) << run.out;
    for (const Expected& each : expected) {
        ASSERT_TRUE(rows.count(each.file)) << each.file << "\n" << run.out;
        const auto& row = rows.at(each.file);
        EXPECT_EQ(row["result"], each.result) << each.file << ": " << row.dump();
        if (!each.source.empty()) {
            EXPECT_EQ(row["source"], each.source) << each.file;
        }
        // Only the folder is taken from the row's path. That is why the track with bytes that are
        // no UTF-8 works here: its folder is spelled right, and the real bytes of the name come
        // from written.
        const fs::path lrc = (library_ / each.file).parent_path() / each.written;
        EXPECT_EQ(row["written"].is_string(), !each.written.empty()) << each.file;
        if (each.written.empty()) {
            // Where nothing should be written, the disk is checked too, not just what the row
            // says.
            EXPECT_FALSE(fs::exists(fs::path(library_ / each.file).replace_extension(".lrc"))) << each.file;
            continue;
        }
        EXPECT_TRUE(fs::exists(lrc)) << lrc;
        EXPECT_THAT(parsedBack(lrc), testing::StartsWith(each.firstLine)) << each.file;
    }
    // This track has no tags, so its artist and title were read from the name "Ivy Marsh -
    // Borrowed Tune".
    EXPECT_EQ(rows.at("loose/Ivy Marsh - Borrowed Tune.m4a")["namedFromFile"], true);
    EXPECT_EQ(rows.at("loose/Ivy Marsh - Borrowed Tune.m4a")["artist"], "Ivy Marsh");
    // Plain lyrics were found for this track, but without --plain they are not kept and it counts
    // as missed.
    EXPECT_FALSE(fs::exists(library_ / "Ivy Marsh/Small Hours/02 Quiet Room.txt"));
    // Ten tracks are the nine of kLibrary and fake.mp3. The five saved are Lantern Song, both
    // files of Borrowed Tune, the sunset and the one with the odd name.
    EXPECT_THAT(run.err, HasSubstr("10 tracks: 5 saved"));
    // The compilation was asked for without its album.
    for (const std::string& request : site().requests()) {
        if (request.find("Borrowed") != std::string::npos) {
            EXPECT_THAT(request, testing::Not(HasSubstr("album_name")));
        }
    }
}

TEST_F(FetchCommand, RemembersMissesAndInstrumentalsUntilRetried) {
    ASSERT_EQ(fetchJson().exitCode, 1);
    // Cleared so that the count below holds the second run's requests alone.
    site().resetCounts();
    const auto again = rowsByFile(fetchJson().out, library_);
    // The three are skipped for different reasons: a remembered miss, a remembered instrumental,
    // and a .lrc the first run left beside the track.
    for (const char* file : {"mix/nowhere.mp3", "Ivy Marsh/Small Hours/03 Hum.ogg", "Ivy Marsh/Small Hours/01 Lantern Song.mp3"}) {
        EXPECT_EQ(again.at(file)["result"], "skipped") << file << again.at(file).dump();
    }
    EXPECT_THAT(again.at("mix/nowhere.mp3")["reason"].get<std::string>(), HasSubstr("--retry"));
    EXPECT_EQ(site().requests().size(), 1u) << "only the track with plain lyrics alone is asked again";

    site().resetCounts();
    // With --retry the remembered miss is looked up again, so the result is missed and no longer
    // skipped.
    const auto retried = rowsByFile(fetchJson({"--retry"}).out, library_);
    EXPECT_EQ(retried.at("mix/nowhere.mp3")["result"], "missed");
    EXPECT_GT(site().requests().size(), 1u);
}

TEST_F(FetchCommand, SkipsByTheLyricsATrackHas) {
    const fs::path lantern = library_ / "Ivy Marsh/Small Hours/01 Lantern Song.mp3";
    // A .txt beside a track counts as plain lyrics: it does not stop --skip synced, which saves
    // the track in the first case.
    TrackFiles::write(fs::path(lantern).replace_extension(".txt"), "plain words\n");
    // The title and artist stay, since tag replaces only the fields it is given.
    tag(library_ / "Ivy Marsh/Small Hours/02 Quiet Room.flac", {{"LYRICS", "plain words in the tags\n"}});
    struct Case {
        std::string skip;
        std::string lantern, quiet, tagged;  // the results of the three tracks
    };
    // The order matters, because the cases run over one library: the first saves the lantern's
    // .lrc and the later two find it. With none, lyrics in the tags no longer count, so the tagged
    // track is saved, but a .lrc already there is still left alone.
    const std::vector<Case> cases = {
        {"synced", "saved", "missed", "skipped"},
        {"any", "skipped", "skipped", "skipped"},
        {"none", "skipped", "missed", "saved"},  // the lantern's .lrc of the first run is there
    };
    for (const Case& each : cases) {
        // The cases share a cache as well; --retry keeps a miss remembered in one from deciding
        // the result in the next.
        const auto rows = rowsByFile(fetchJson({"--skip", each.skip, "--retry"}).out, library_);
        EXPECT_EQ(rows.at("Ivy Marsh/Small Hours/01 Lantern Song.mp3")["result"], each.lantern) << each.skip;
        EXPECT_EQ(rows.at("Ivy Marsh/Small Hours/02 Quiet Room.flac")["result"], each.quiet) << each.skip;
        EXPECT_EQ(rows.at("mix/tagged.flac")["result"], each.tagged) << each.skip;
    }
}

TEST_F(FetchCommand, WritesIntoAnotherTreeOrNothing) {
    const auto before = filesBelow(library_);
    const fs::path into = scratch_ / "lyrics";
    const QuilloProgram dry = fetch({"--dry-run", "--into", into.string(), library_.string()});
    // A dry run still reports the file without audio as a failure, hence 1.
    EXPECT_EQ(dry.exitCode, 1) << dry.err;
    EXPECT_THAT(dry.out, HasSubstr("saved  " + (library_ / "mix/sunset.flac").string() + " -> (not written) " +
                                   (into / "mix/sunset.lrc").string()));
    EXPECT_EQ(filesBelow(library_), before);
    // Not even the folder for the lyrics may be made by a dry run.
    EXPECT_FALSE(fs::exists(into));

    // With --plain the Quiet Room, missed in a run without it, gives a .txt.
    const QuilloProgram run = fetch({"--plain", "--into", into.string(), library_.string()});
    EXPECT_EQ(filesBelow(library_), before) << run.out;
    const auto written = filesBelow(into);
    std::set<std::string> names;
    for (const auto& [name, bytes] : written) names.insert(name);
    // The tree repeats the library's folders. The name that is no UTF-8 must arrive with its real
    // bytes, not with the U+FFFD that stands for them in JSON.
    EXPECT_EQ(names, (std::set<std::string>{"Ivy Marsh/Small Hours/01 Lantern Song.lrc", "Ivy Marsh/Small Hours/02 Quiet Room.txt",
                                            "loose/Ivy Marsh - Borrowed Tune.lrc", "mix/borrowed.lrc", "mix/sunset.lrc",
                                            "mix/name \xff\xfe.lrc"}));
    // Compared to the last byte: no line break is added at the end.
    EXPECT_EQ(written.at("Ivy Marsh/Small Hours/02 Quiet Room.txt"), "Nothing moves\nin the quiet room");
}

TEST_F(FetchCommand, AFullDiskFailsOneTrackAndTheRunGoesOn) {
    QuilloProgram::Options options;
    // A limit on the size of a file stands in for the full disk: writing past it fails with "File
    // too large", while shorter texts still get through.
    options.fileSizeLimit = 512;  // below the lyrics site's text (818 bytes), above LRCLIB's (256)
    const QuilloProgram run = fetch({"--json", library_.string()}, options);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const auto rows = rowsByFile(run.out, library_);
    EXPECT_EQ(rows.at("mix/sunset.flac")["result"], "failed");
    EXPECT_THAT(rows.at("mix/sunset.flac")["reason"].get<std::string>(), HasSubstr("File too large"));
    EXPECT_EQ(rows.at("mix/borrowed.opus")["result"], "saved");
    // A name with a leading dot would be a temporary file left behind by the write that failed.
    for (const auto& [name, bytes] : filesBelow(library_)) EXPECT_NE(fs::path(name).filename().string()[0], '.') << name;
}

TEST_F(FetchCommand, ATerminalShowsOneProgressLineWithTheFailuresAboveIt) {
    QuilloProgram::OnTerminal options;
    options.columns = 200;
    // This test does not go through fetch, so it has to name the cache, the two sites and the
    // unpaced option itself.
    options.environment = {"XDG_CACHE_HOME=" + (scratch_ / "cache").string()};
    const QuilloProgram run = QuilloProgram::onTerminal(
        {"--set", "LrclibURLBase=" + site().lrclibBase(), "--set", "MercuryURLBase=" + site().lyricsBase(), "fetch",
         "--unpaced-loopback", library_.string()},
        options);
    EXPECT_EQ(run.exitCode, 1);
    // Each drawing goes back to the line's start; only the failure and the summary end a line.
    EXPECT_THAT(run.out, HasSubstr("\r\x1b[Kfailed  " + (library_ / "mix/fake.mp3").string() + ": TagLib reads no audio in it\r\n"));
    // A pattern, because the counts and the rate depend on the moment of drawing. The bracket, the
    // bars and the dot are escaped for the regular expression; the escape character itself is a
    // plain byte.
    EXPECT_THAT(run.out, testing::ContainsRegex("\r\x1b\\[K[0-9]+/10 \\| synced [0-9]+, plain [0-9]+, instr\\. [0-9]+, "
                                                "missed [0-9]+, skipped [0-9]+, failed [0-9]+ \\| [0-9.]+/s"));
    // The counts add up to the ten tracks: 5 + 1 + 2 + 1 + 1. The plain one found is the Quiet
    // Room, which was not kept and is one of the two missed.
    EXPECT_THAT(run.out, HasSubstr("\r\x1b[K10 tracks: 5 saved (5 synced, 1 plain found), 1 instrumental, 2 missed, 1 skipped, 1 failed"));
    // The two spaces matter: they mark a track's own line, while the summary has "saved" followed
    // by one space.
    EXPECT_THAT(run.out, testing::Not(HasSubstr("saved  "))) << "no line a track";
}

TEST_F(FetchCommand, OutputThatCannotBeWrittenEndsTheRun) {
    QuilloProgram::Options options;
    // Opens like any file, but each write to it fails for want of space.
    options.outputFile = "/dev/full";
    const QuilloProgram run = fetch({library_.string()}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot write to standard output"));
    EXPECT_FALSE(fs::exists(library_ / "mix/sunset.lrc")) << "the last tracks are not taken";
}

TEST_F(FetchCommand, AStoppedRunLeavesNoFileHalfDoneAndTheNextGoesOn) {
    // With one job the slow first track holds up the other two, so the signal comes while no track
    // is finished. That is why the stopped run must report 0 tracks.
    const fs::path folder = smallLibrary({
        {"a.mp3", {{"TITLE", "fault-overloaded"}, {"ARTIST", "Ivy Marsh"}}},  // its site waits a second to answer
        {"b.flac", {{"TITLE", "Lantern Song"}, {"ARTIST", "Ivy Marsh"}}},
        {"c.ogg", {{"TITLE", "Borrowed Tune"}, {"ARTIST", "Ivy Marsh"}}},
    });
    const auto audioOnly = filesBelow(folder);
    // The exit codes are 128 plus the signal's number: 2 for SIGINT gives 130, 15 for SIGTERM
    // gives 143.
    for (const auto& [signal, exitCode] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        // Without this the second round would find the first round's request and send its signal
        // before the program has asked for anything.
        site().resetCounts();
        QuilloProgram::Options options;
        // The signal is copied under its own name because C++17 does not let a lambda capture a
        // structured binding directly.
        options.whileRunning = [signal = signal](pid_t child) {
            EXPECT_TRUE(waitFor([] { return requested("fault-overloaded"); }));
            ::kill(child, signal);
        };
        const QuilloProgram stopped = fetch({"--jobs", "1", folder.string()}, options);
        EXPECT_EQ(stopped.exitCode, exitCode) << stopped.err;
        EXPECT_THAT(stopped.out, HasSubstr("quillo fetch: stopped by " + std::string(signal == SIGINT ? "Ctrl-C" : "SIGTERM")));
        EXPECT_THAT(stopped.out, HasSubstr("0 tracks"));
        // The whole folder is compared by name and bytes, so a changed track would be noticed as
        // well as a new file.
        EXPECT_EQ(filesBelow(folder), audioOnly) << "no lyrics file, whole or half, and no temporary file";
    }
    // Runs on the same folder and cache as the two stopped runs. Two of three tracks are saved,
    // and the one without lyrics does not turn the exit code into a failure.
    const QuilloProgram resumed = fetch({"--jobs", "1", folder.string()});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.out << resumed.err;
    EXPECT_THAT(resumed.out, HasSubstr("3 tracks: 2 saved"));
    EXPECT_THAT(parsedBack(folder / "b.lrc"), testing::StartsWith("[00:00.10] Light the lantern"));
    EXPECT_THAT(parsedBack(folder / "c.lrc"), testing::StartsWith("[00:00.10] Borrowed a tune"));
}

// A server error is no miss: the run says the track failed, and the next asks again and saves it.
TEST_F(FetchCommand, AFailedLookupIsNotRememberedAsAMiss) {
    // The title makes the site fail the first request for it and answer the later ones, so the two
    // runs below can use the same arguments and still end differently.
    const fs::path folder = smallLibrary({{"a.mp3", {{"TITLE", "fault-server-error-once"}, {"ARTIST", "Fetch Outage"}}}});
    // The record's synced lyrics run past the test's short track: plain ones, kept as .txt.
    const std::vector<std::string> arguments = {"--json", "--plain", "--source", "lrclib", folder.string()};
    const auto failed = rowsByFile(fetch(arguments).out, folder);
    EXPECT_EQ(failed.at("a.mp3")["result"], "failed") << failed.at("a.mp3").dump();
    EXPECT_THAT(failed.at("a.mp3")["reason"].get<std::string>(), HasSubstr("HTTP 500"));
    // Had the failure been kept as a miss, this run would skip the track: there is no --retry
    // here.
    const auto saved = rowsByFile(fetch(arguments).out, folder);
    EXPECT_EQ(saved.at("a.mp3")["result"], "saved") << saved.at("a.mp3").dump();
    EXPECT_TRUE(fs::exists(folder / "a.txt"));
}

TEST_F(FetchCommand, ASiteThatAsksToWaitIsAskedNothingMoreUntilThen) {
    const fs::path folder = smallLibrary({
        {"a.mp3", {{"TITLE", "fault-overloaded"}, {"ARTIST", "Ivy Marsh"}}},  // 503, Retry-After: 1
        {"b.flac", {{"TITLE", "Lantern Song"}, {"ARTIST", "Ivy Marsh"}}},
    });
    Clock::time_point overloaded, next;
    QuilloProgram::Options options;
    options.whileRunning = [&](pid_t) {
        EXPECT_TRUE(waitFor([] { return requested("fault-overloaded"); }));
        // Taken when the request is seen, which can be a few milliseconds late, so the gap
        // measured comes out slightly short. The check for 900 ms leaves room for that below the
        // full second the site asks for.
        overloaded = Clock::now();
        EXPECT_TRUE(waitFor([] { return requested("Lantern"); }));
        next = Clock::now();
    };
    // Leaves --unpaced-loopback out, so the program keeps its waits towards the site as it would
    // towards any other.
    paced_ = true;
    // Two jobs, so that the second track is free to ask while the first waits. With one job it
    // would be late simply for coming second.
    const QuilloProgram run = fetch({"--jobs", "2", folder.string()}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Paced alone, the other track's request would go a quarter of a second after the first.
    EXPECT_GE(next - overloaded, std::chrono::milliseconds(900)) << testing::PrintToString(site().requests());
    EXPECT_TRUE(fs::exists(folder / "b.lrc")) << run.out;
}

TEST_F(FetchCommand, EmbedsTheLyricsIntoTheTracksTagsOnceChecked) {
    const fs::path lantern = library_ / "Ivy Marsh/Small Hours/01 Lantern Song.mp3";
    // The first entry is the time of access, the second that of modification. The second is looked
    // for again at the end.
    const struct timespec longAgo[2] = {{1000000000, 0}, {1100000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lantern.c_str(), longAgo, 0), 0);
    const auto before = filesBelow(library_);
    // New tags change the file's bytes, so the audio is compared by its packets, taken here before
    // the first run.
    const auto lanternAudio = TrackFiles::audioPackets(lantern);

    const auto dry = rowsByFile(fetchJson({"--embed", "--dry-run"}).out, library_);
    // The dry run names the result the track would have; only the reason tells that nothing was
    // written.
    EXPECT_EQ(dry.at("mix/sunset.flac")["result"], "embedded");
    EXPECT_EQ(dry.at("mix/sunset.flac")["reason"], "dry run: nothing written");
    QuilloProgram::Options full;
    full.fileSizeLimit = 512;  // below every track: no copy can be made
    const auto cut = rowsByFile(fetch({"--json", "--embed", library_.string()}, full).out, library_);
    EXPECT_EQ(cut.at("mix/sunset.flac")["result"], "failed");
    EXPECT_THAT(cut.at("mix/sunset.flac")["reason"].get<std::string>(), HasSubstr("File too large"));
    // Covers both runs above: the dry one, and the one whose copies were cut off by the size
    // limit.
    EXPECT_EQ(filesBelow(library_), before) << "nothing written, no copy left behind";

    // The first run here that may change the tracks. With --plain the Quiet Room gets its lyrics
    // too, as plain ones.
    const auto rows = rowsByFile(fetchJson({"--embed", "--plain"}).out, library_);
    struct Expected {
        std::string file, result;
        LibraryTrack::TagLyrics lyrics;
    };
    const std::vector<Expected> expected = {
        {"Ivy Marsh/Small Hours/01 Lantern Song.mp3", "embedded", LibraryTrack::TagLyrics::synced},
        {"Ivy Marsh/Small Hours/02 Quiet Room.flac", "embedded", LibraryTrack::TagLyrics::plain},
        {"loose/Ivy Marsh - Borrowed Tune.m4a", "embedded", LibraryTrack::TagLyrics::synced},
        {"mix/borrowed.opus", "embedded", LibraryTrack::TagLyrics::synced},
        {"mix/sunset.flac", "embedded", LibraryTrack::TagLyrics::synced},
        {"mix/nowhere.mp3", "skipped", LibraryTrack::TagLyrics::none},  // missed by the runs before
        {"mix/tagged.flac", "skipped", LibraryTrack::TagLyrics::synced},
    };
    for (const Expected& each : expected) {
        const auto& row = rows.at(each.file);
        EXPECT_EQ(row["result"], each.result) << each.file << ": " << row.dump();
        // A row names a written file exactly when the lyrics were embedded.
        EXPECT_EQ(row["written"].is_string(), each.result == "embedded") << each.file;
        std::string error;
        // The tags are read from the file again, since the row shows only what the program says it
        // did.
        const auto track = LibraryTrack::read(library_ / each.file, library_, error);
        ASSERT_TRUE(track) << each.file << ": " << error;
        EXPECT_EQ(track->tagLyrics, each.lyrics) << each.file;
    }
    // Names alone are compared, because the bytes of the embedded tracks have changed by now.
    std::set<std::string> names, namesBefore;
    for (const auto& [name, bytes] : filesBelow(library_)) names.insert(name);
    for (const auto& [name, bytes] : before) namesBefore.insert(name);
    EXPECT_EQ(names, namesBefore) << "no .lrc, .txt or hidden file";
    EXPECT_TRUE(TrackFiles::audioPackets(lantern) == lanternAudio);
    struct stat status {};
    ASSERT_EQ(::stat(lantern.c_str(), &status), 0);
    // Embedding must keep the track's modification time, so the value set at the start has to be
    // there still.
    EXPECT_EQ(status.st_mtim.tv_sec, 1100000000);

    // Skipped because of the lyrics now in the tags: there is no .lrc beside the track that could
    // be the cause.
    const auto again = rowsByFile(fetchJson({"--embed"}).out, library_);
    EXPECT_EQ(again.at("mix/sunset.flac")["result"], "skipped");
    EXPECT_EQ(again.at("mix/sunset.flac")["reason"], "its tags hold synced lyrics");
    // Lyrics go either into the tags or into another tree: both options together are a usage
    // error.
    EXPECT_EQ(fetch({"--embed", "--into", (scratch_ / "lyrics").string(), library_.string()}).exitCode, 2);
}

}  // namespace
