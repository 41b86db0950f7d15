/*
 * Tests the run loop without poll sources: one loop per thread, tasks posted to it, and runUntil
 * with its condition and deadline. Work reaches a loop through post(), from its own thread or
 * another, and is carried out while the owning thread is inside runUntil. A bare change of state
 * needs wake() for a sleeping loop to look at its condition again. Tests on the same thread share
 * one loop, so each runs its tasks to the end before its locals go.
 */
#include "platform/net/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RunLoopTest, EachThreadHasItsOwnLoop) {
    auto mine = RunLoop::current();
    std::shared_ptr<RunLoop> theirs;
    std::thread([&] { theirs = RunLoop::current(); }).join();
    EXPECT_EQ(RunLoop::current(), mine);
    EXPECT_NE(theirs, mine);
}

TEST(RunLoopTest, TasksPostedFromManyThreadsRunOnTheLoopsThreadInOrder) {
    constexpr int kThreads = 4;
    constexpr int kTasks = 200;
    auto loop = RunLoop::current();
    std::vector<std::vector<int>> seen(kThreads);  // touched only on this thread
    int ran = 0;
    bool allOnThisThread = true;
    const auto self = std::this_thread::get_id();

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied because t changes as the outer loop goes on, while the other
        // captures outlive the threads and the tasks.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i) {
                loop->post([&, t, i] {
                    allOnThisThread &= std::this_thread::get_id() == self;
                    seen[t].push_back(i);
                    ++ran;
                });
            }
        });
    }
    // Runs while the posters may still be posting, so tasks arrive at a loop in use. It is done at
    // 4 * 200 = 800 tasks.
    EXPECT_TRUE(loop->runUntil([&] { return ran == kThreads * kTasks; }, Clock::now() + 1min));
    for (auto& poster : posters) poster.join();

    EXPECT_TRUE(allOnThisThread);
    for (const auto& sequence : seen) {
        ASSERT_EQ(sequence.size(), size_t(kTasks));
        // Each poster sends 0 to 199, so a sorted sequence means its own order was kept. How the
        // threads' tasks interleave is left open.
        EXPECT_TRUE(std::is_sorted(sequence.begin(), sequence.end()));
    }
}

TEST(RunLoopTest, RunUntilGivesFalseAtTheDeadlineAndTrueOnceDone) {
    auto loop = RunLoop::current();
    EXPECT_FALSE(loop->runUntil([] { return false; }, Clock::now() + 50ms));
    bool ran = false;
    loop->post([&] { ran = true; });
    EXPECT_TRUE(loop->runUntil([&] { return ran; }, Clock::now() + 1min));
}

TEST(RunLoopTest, WakeFromAnotherThreadEndsTheWait) {
    auto loop = RunLoop::current();
    std::atomic<bool> flag = false;
    std::thread other([&] {
        std::this_thread::sleep_for(100ms);
        // Set before the wake: in the other order the loop could wake, find the flag still false
        // and go back to sleep until the deadline.
        flag = true;
        loop->wake();
    });
    const auto started = Clock::now();
    EXPECT_TRUE(loop->runUntil([&] { return flag.load(); }, started + 10min));
    other.join();
    // Without the wake it would sleep to the deadline; any bound far below it shows the wake.
    EXPECT_LT(Clock::now() - started, 5min);
}

TEST(RunLoopTest, ATaskMayRunTheLoopAgain) {
    auto loop = RunLoop::current();
    std::vector<std::string> order;
    loop->post([&] {
        order.push_back("outer begins");
        bool innerRan = false;
        loop->post([&] {
            order.push_back("inner");
            innerRan = true;
        });
        // The nested run takes up the whole queue, not just the task posted inside. "second" was
        // posted before the loop started and so stands ahead of "inner".
        loop->runUntil([&] { return innerRan; }, Clock::now() + 1min);
        order.push_back("outer ends");
    });
    loop->post([&] { order.push_back("second"); });
    loop->runUntil([&] { return order.size() == 4; }, Clock::now() + 1min);
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "second", "inner", "outer ends"}));
}

TEST(RunLoopTest, PostingToTheLoopOfAFinishedThreadIsHarmless) {
    std::shared_ptr<RunLoop> gone;
    std::thread([&] { gone = RunLoop::current(); }).join();
    auto witness = std::make_shared<int>(0);
    // No thread will run this loop again, so the task never executes. Its copy of witness must
    // still be released by the time the loop is destroyed, which brings the count back to 1.
    gone->post([witness] { ++*witness; });
    gone->wake();
    EXPECT_EQ(*witness, 0);
    gone.reset();
    EXPECT_EQ(witness.use_count(), 1);
}

}  // namespace
}  // namespace platform
