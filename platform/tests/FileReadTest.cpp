// Reading a file whole: what each kind of file gives, and that nothing makes the read wait for
// ever or take without end.
#include "platform/file/FileRead.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using platform::FileKinds;
using platform::readDescriptor;
using platform::readFile;
using platform::testing::TemporaryFolder;

namespace {

// 65536 bytes; the "64 KiB" in the expected messages depends on this value.
constexpr size_t limit = 1 << 16;

// Gives each test a fresh folder holding one entry of each kind, so a test may open or fill them
// without disturbing another.
class FileRead : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder / "small.lrc") << "[00:01.00]one\n";
        // One byte over the limit, the smallest file that has to be refused.
        std::ofstream(folder / "large.lrc") << std::string(limit + 1, 'x');
        fs::create_directory(folder / "folder");
        ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
        // Both link targets are relative, so they are looked up in the link's own folder and not
        // in the working directory.
        fs::create_symlink("small.lrc", folder / "link.lrc");
        fs::create_symlink("nowhere.lrc", folder / "dangling.lrc");
    }

    TemporaryFolder temporary{"quillo-read"};
    // Has to stay below temporary: members are initialised in the order they are declared, and
    // this one is taken from it.
    const fs::path& folder = temporary.path();
};

TEST_F(FileRead, EachKindOfFile) {
    const struct {
        const char* name;
        std::string path;
        FileKinds kinds;
        // Null and "" differ: null expects a refusal, while "" expects a read that succeeds with
        // no bytes, as for a FIFO with no writer.
        const char* bytes;    // none: refused
        const char* problem;  // what the refusal says
        bool missing;
    } cases[] = {
        {"a regular file",        folder / "small.lrc",    FileKinds::regular, "[00:01.00]one\n", "", false},
        {"a link to one",         folder / "link.lrc",     FileKinds::regular, "[00:01.00]one\n", "", false},
        {"nothing there",         folder / "none.lrc",     FileKinds::any,     nullptr, "cannot open", true},
        {"a link to nothing",     folder / "dangling.lrc", FileKinds::any,     nullptr, "cannot open", true},
        {"a folder",              folder / "folder",       FileKinds::any,     nullptr, "it is a folder", false},
        {"a FIFO, unwanted",      folder / "fifo",         FileKinds::regular, nullptr, "it is a FIFO, not a regular file", false},
        {"a FIFO with no writer", folder / "fifo",         FileKinds::any,     "", "", false},
        {"a device, unwanted",    "/dev/null",             FileKinds::regular, nullptr, "it is a device", false},
        {"/dev/null",             "/dev/null",             FileKinds::any,     "", "", false},
        {"/dev/zero",             "/dev/zero",             FileKinds::any,     nullptr, "is larger than 64 KiB", false},
        {"too large a file",      folder / "large.lrc",    FileKinds::any,     nullptr, "is larger than 64 KiB", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readFile(c.path, limit, c.kinds);
        EXPECT_EQ(read.missing, c.missing);
        if (!c.bytes) {
            EXPECT_FALSE(read.content);
            EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
            // The message has to name the path as it was passed in, so a user can tell which file
            // was refused.
            EXPECT_NE(read.problem.find(c.path), std::string::npos) << read.problem;
            continue;
        }
        ASSERT_TRUE(read.content) << read.problem;
        EXPECT_EQ(read.content->bytes, c.bytes);
        // Holds for this table because the rows that succeed with FileKinds::any are a FIFO and
        // /dev/null, and those with FileKinds::regular end at a regular file. A regular file read
        // with any would need a column of its own.
        EXPECT_EQ(read.content->regular, c.kinds == FileKinds::regular);
    }
}

// A FIFO whose writer stays: what it holds is read, and the read ends there.
TEST_F(FileRead, AFifoIsReadAsFarAsItHasBytes) {
    // Opening for both reading and writing does not wait for another process on Linux. While this
    // descriptor is open the FIFO never reports its end, so a reader that waits for the end would
    // hang here.
    const int writer = ::open((folder / "fifo").c_str(), O_RDWR | O_CLOEXEC);  // a writer that never closes
    ASSERT_GE(writer, 0);
    // Two bytes fit in the FIFO's buffer, so the write returns although nobody is reading yet.
    ASSERT_EQ(::write(writer, "{}", 2), 2);
    const auto read = readFile(folder / "fifo", limit, FileKinds::any);
    ::close(writer);
    ASSERT_TRUE(read.content) << read.problem;
    EXPECT_EQ(read.content->bytes, "{}");
    EXPECT_FALSE(read.content->regular);
}

// Standard input is waited for to its end, as far as the limit.
TEST_F(FileRead, ADescriptorIsReadToItsEnd) {
    // The first size, 196615 bytes, is read under a limit of 262144 and must come back whole; the
    // second, 65537, is one byte over its limit of 65536.
    for (const size_t size : {size_t{3 * 65536 + 7}, limit + 1}) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // Writing needs its own thread: a pipe holds only a limited number of bytes, so a large
        // write from the reading thread would block before the read began.
        std::thread writer([&] {
            // The mask belongs to this thread alone. With SIGPIPE blocked, write returns -1 once
            // the read end is closed, and the loop below stops.
            sigset_t pipe;  // a reader that stops early makes writes fail, not end the test
            ::sigemptyset(&pipe);
            ::sigaddset(&pipe, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            const std::string bytes(size, 'y');
            for (size_t done = 0; done < bytes.size();) {
                // A write may take fewer bytes than it was offered, so done moves on by what was
                // really written.
                const ssize_t wrote = ::write(ends[1], bytes.data() + done, std::min<size_t>(4096, bytes.size() - done));
                if (wrote <= 0) break;
                done += static_cast<size_t>(wrote);
            }
            ::close(ends[1]);
        });
        const auto read = readDescriptor(ends[0], "standard input", size > limit ? limit : 4 * 65536);
        ::close(ends[0]);
        // The read end is closed before the join, so a writer blocked on a full pipe fails and
        // finishes instead of keeping the join waiting. The ASSERT below comes after it, because
        // returning with the thread still joinable would end the program.
        writer.join();
        if (size > limit) {
            EXPECT_FALSE(read.content);
            EXPECT_EQ(read.problem, "cannot read standard input: it is larger than 64 KiB");
        } else {
            ASSERT_TRUE(read.content) << read.problem;
            EXPECT_EQ(read.content->bytes, std::string(size, 'y'));
        }
    }
}

// The identity of what was read is the file's as it was opened.
TEST_F(FileRead, TellsWhichFileWasRead) {
    // Read through the link but compared with the target's own status, so an identity taken from
    // the link itself would not match.
    const auto read = readFile(folder / "link.lrc", limit, FileKinds::regular);
    ASSERT_TRUE(read.content);
    struct stat status {};
    ASSERT_EQ(::stat((folder / "small.lrc").c_str(), &status), 0);
    EXPECT_EQ(read.content->identity, platform::FileIdentity::of(status));
}

}  // namespace
