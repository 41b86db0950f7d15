// Paths that name what quillo must not take as a plain file of its own: FIFOs, devices, links
// to nothing, files of several names, read-only files and files far too large. It never waits
// on them, never replaces them, and says why.
#include "QuilloProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using platform::testing::TemporaryFolder;

namespace {

constexpr const char* song =
    "[ti:Song]\n[ar:Someone]\n[00:01.00]one\n[00:04.00]two\n[00:12.00]three\n[00:24.00]four\n"
    "[00:26.00]five\n[00:28.00]six\n[00:30.00]seven\n";

// Each test starts with one readable song and one FIFO in a fresh folder.
class FilesNotOurs : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder / "song.lrc") << song;
        // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the
        // program, and the test with it.
        ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    }

    static std::string contents(const fs::path& file) { return TemporaryFolder::contents(file); }

    TemporaryFolder temporary{"quillo-not-ours"};
    const fs::path& folder = temporary.path();
};

TEST_F(FilesNotOurs, LyricsFilesThatCannotBeReadAreRefusedUnread) {
    std::ofstream(folder / "huge.lrc").close();
    // One byte over the bound: 64 << 20 is 67108864, so the file has 67108865 bytes. resize_file
    // needs an existing file, hence the empty one made just before.
    fs::resize_file(folder / "huge.lrc", (std::uintmax_t{64} << 20) + 1);  // sparse: nothing to read but its size
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"a FIFO without a writer", folder / "fifo",     "it is a FIFO, not a regular file"},
        {"a device without end",    "/dev/zero",         "it is a device, not a regular file"},
        {"a file beyond the bound", folder / "huge.lrc", "it is larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The readable song comes first, so empty output shows that every file is checked before
        // any lyrics are printed.
        const QuilloProgram run = QuilloProgram::run({"lrc", (folder / "song.lrc").string(), c.path});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("cannot read " + c.path + ": " + c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing is shown when a FILE cannot be read";
    }
}

TEST_F(FilesNotOurs, RectifyLeavesFilesItMayNotReplace) {
    // Gives song.lrc a link count of 2. Putting a new file in its place would leave the other name
    // with the old content.
    fs::create_hard_link(folder / "song.lrc", folder / "other-name.lrc");
    std::ofstream(folder / "read-only.lrc") << song;
    // Replacing a file by renaming needs write permission on the folder only, so the mode alone
    // would not protect it; the program has to look at it.
    fs::permissions(folder / "read-only.lrc", fs::perms(0444));
    const struct {
        const char* name;
        fs::path path;
        const char* reason;
    } cases[] = {
        {"a file of two names", folder / "song.lrc",      "has 2 names (hard links)"},
        {"a read-only file",    folder / "read-only.lrc", "is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The listing is compared after the run, so a leftover temporary or backup file fails the
        // test too.
        const auto before = temporary.names();
        const QuilloProgram run = QuilloProgram::run({"lrc", "--offset", "1", "--rectify", c.path.string()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.path.string() + " was not changed"), std::string::npos) << run.err;
        EXPECT_EQ(contents(c.path), song);
        EXPECT_EQ(temporary.names(), before);
    }
    EXPECT_EQ(contents(folder / "other-name.lrc"), song);
    EXPECT_EQ(fs::status(folder / "read-only.lrc").permissions(), fs::perms(0444));
}

// The settings file named by QUILLO_DEFAULTS, on New Year's Day, when the flags are written:
// they go to the state, and the settings, whatever they are, are read and never replaced.
TEST_F(FilesNotOurs, SettingsThatAreNoRegularFileAreReadAndNeverReplaced) {
    fs::create_symlink("real.json", folder / "dangling.json");
    const auto device = temporary.nullDevice("null");
    const struct {
        const char* name;
        fs::path path;
        bool (*stillIs)(const fs::path&);
    } cases[] = {
        {"a FIFO",            folder / "fifo",          [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a device",          device.value_or(""),      [](const fs::path& p) { return fs::is_character_file(p); }},
        {"a link to nothing", folder / "dangling.json", [](const fs::path& p) { return fs::is_symlink(p) && !fs::exists(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path.empty()) continue;  // no device can be made here
        fs::remove_all(folder / "state");
        const QuilloProgram run = QuilloProgram::run(
            {"lrc", (folder / "song.lrc").string()},
            {"QUILLO_DEFAULTS=" + c.path.string(), "QUILLO_TODAY=2025-01-01", "XDG_STATE_HOME=" + (folder / "state").string()},
            QuilloProgram::Greetings::on);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("[00:30.00] seven"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(c.stillIs(c.path));
        std::ifstream state(folder / "state" / "quillo" / "greetings.json");
        EXPECT_TRUE(json::parse(state).at("senseGregorianNewYearBlessed").is_boolean());
    }
    const QuilloProgram named = QuilloProgram::run({"--defaults", (folder / "fifo").string(), "lrc", (folder / "song.lrc").string()});
    EXPECT_EQ(named.exitCode, 0) << "--defaults names a FIFO: " << named.err;
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
}

// Waits until a file whose name starts with "." is made in the watched folder: the hidden file
// a rewrite writes first.
bool hiddenFileMade(int watch) {
    // Expects a watch that reports IN_CREATE. Returns false when a wait of 60 seconds brings no
    // event or poll fails; each batch of events without a hidden name starts a new wait. The
    // buffer is aligned because its bytes are read as inotify_event records.
    alignas(struct inotify_event) char events[4096];
    for (;;) {
        struct pollfd ready {watch, POLLIN, 0};
        if (::poll(&ready, 1, 60'000) != 1) return false;  // not a measure: only that it never came
        const ssize_t got = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
            if (event->len > 0 && event->name[0] == '.') return true;
            // Records vary in length: a fixed header, then len bytes of name including padding.
            // One read may return several, so the step must count both parts.
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
    }
}

// Ctrl-C or kill while --rectify writes: the file is the old one or the new one, whole, and
// no hidden file is left beside it.
TEST_F(FilesNotOurs, AnInterruptedRectifyLeavesNoTemporaryFile) {
    std::string large = "[ti:Song][ar:Someone][al:Album][by:Me]\n";
    // Each line has 10 + 400 + 1 = 411 bytes, about 8.2 MB in all: under the 64 MiB bound, yet
    // enough that the signal can arrive while the file is still being written. The seconds run
    // from 10 to 59, so they keep two digits.
    for (int line = 0; line < 20'000; ++line) large += "[00:" + std::to_string(10 + line % 50) + ".00]" + std::string(400, 'x') + "\n";
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        // Written anew for each signal, because the previous round may have finished its rewrite.
        std::ofstream(folder / "large.lrc") << large;
        // The watch starts after large.lrc is written and before quillo runs, so the hidden file
        // cannot be made unnoticed.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
        QuilloProgram::Options options;
        bool signalled = false;
        options.whileRunning = [&](pid_t child) {
            // The signal is sent only once the hidden file has been seen; before that there would
            // be nothing to clean up and the test would prove nothing.
            signalled = hiddenFileMade(watch) && ::kill(child, signal) == 0;
        };
        const QuilloProgram run = QuilloProgram::run({"lrc", "--offset", "1", "--rectify", (folder / "large.lrc").string()}, options);
        ::close(watch);
        EXPECT_TRUE(signalled);
        // 128 plus the signal number, 130 for SIGINT and 143 for SIGTERM, or 0 when the rewrite
        // was finished before the signal took effect.
        EXPECT_TRUE(run.exitCode == 128 + signal || run.exitCode == 0) << run.exitCode << run.err;
        const std::string now = contents(folder / "large.lrc");
        // An offset of 1 second is written as 1000 milliseconds in a tag before the old text.
        // Anything else, such as a shortened file, is a torn write.
        EXPECT_TRUE(now == large || now == "[offset:1000]\n" + large) << now.size();
        EXPECT_EQ(temporary.names(), (std::vector<std::string>{"fifo", "large.lrc", "song.lrc"}));
    }
}

}  // namespace
