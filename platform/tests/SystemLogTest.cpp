/*
 * Checks that a capture collects the lines written during its lifetime, unchanged and in order,
 * whether captures are nested or the lines come from several threads.
 */
#include "platform/log/SystemLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using platform::SystemLog;
using Lines = std::vector<std::string>;

namespace {

TEST(SystemLog, CapturesSeeTheLinesWrittenWhileTheyLive) {
    SystemLog::write("before any capture");
    SystemLog::Capture outer;
    SystemLog::write("[Song.name] [%@]");
    {
        SystemLog::Capture inner;
        // Text that looks like a printf format must arrive as it is; interpreting it would read
        // arguments that were never passed.
        SystemLog::write("%s%s%n");
        SystemLog::write("");
        EXPECT_EQ(inner.lines(), (Lines{"%s%s%n", ""}));
    }
    SystemLog::write("[Lyrics.tuples.count] 3");
    // The inner capture does not take lines away from the outer one, which also holds what was
    // written while both lived.
    EXPECT_EQ(outer.lines(), (Lines{"[Song.name] [%@]", "%s%s%n", "", "[Lyrics.tuples.count] 3"}));
}

TEST(SystemLog, LinesFromSeveralThreadsAllArriveInTheirOrder) {
    SystemLog::Capture capture;
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) SystemLog::write(std::to_string(t) + " " + std::to_string(i));
        });
    }
    for (auto& writer : writers) writer.join();

    const Lines lines = capture.lines();
    ASSERT_EQ(lines.size(), size_t{threads * perThread});
    std::vector<int> next(threads, 0);
    // Lines of different threads may mix freely, so each is compared with the next number due from
    // its own thread. A lost, doubled or swapped line breaks that count.
    for (const std::string& line : lines) {
        const int t = std::stoi(line.substr(0, line.find(' ')));
        EXPECT_EQ(line, std::to_string(t) + " " + std::to_string(next[t]));
        ++next[t];
    }
}

}  // namespace
