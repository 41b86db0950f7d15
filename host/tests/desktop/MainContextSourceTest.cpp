/*
 * Checks that GLib's main context and the platform's run loop can work in one thread. A
 * MainContextSource added to the current RunLoop brings GLib's timeouts and idles into that loop,
 * and a counting subclass tells a loop that sleeps from one that spins. The last test goes through
 * WindowLoop instead and adds no source itself.
 */
#include "desktop/MainContextSource.h"
#include "desktop/WindowLoop.h"
#include "platform/net/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quillo::desktop {
namespace {

// Counts the run loop's waits.
class CountedSource : public MainContextSource {
public:
    void prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) override {
        ++waits;
        // The base still has to fill in the descriptors and the wake time; counting only comes on
        // top.
        MainContextSource::prepare(fds, wakeBy);
    }
    int waits = 0;
};

gboolean setFlag(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    // Runs once, so GLib does not write again through a pointer to a test's local variable.
    return G_SOURCE_REMOVE;
}

TEST(MainContextSource, TheRunLoopDispatchesGLibTimeoutsAndWaitsForThemWithoutSpinning) {
    const auto loop = platform::RunLoop::current();
    const auto source = std::make_shared<CountedSource>();
    loop->addSource(source);
    bool fired = false;
    g_timeout_add(300, setFlag, &fired);
    EXPECT_TRUE(loop->runUntil([&] { return fired; }, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    loop->removeSource(*source);
    // A wait or two for the timeout itself, not one per turn of a spinning loop.
    EXPECT_LE(source->waits, 5);
}

TEST(MainContextSource, AnIdleAddedFromAnotherThreadWakesTheRunLoop) {
    const auto loop = platform::RunLoop::current();
    const auto source = std::make_shared<CountedSource>();
    loop->addSource(source);
    // Needs no atomic: the other thread only hands over the address, and setFlag runs in the
    // loop's thread.
    bool ran = false;
    std::atomic<bool> waiting{false};
    std::thread other([&] {
        while (!waiting) std::this_thread::yield();
        g_idle_add(setFlag, &ran);
    });
    // The task runs from within the loop, so the other thread adds its idle only after the loop
    // has started.
    loop->post([&] { waiting = true; });
    EXPECT_TRUE(loop->runUntil([&] { return ran; }, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    other.join();
    loop->removeSource(*source);
}

TEST(MainContextSource, RunLoopTasksAndGLibSourcesTakeTurnsInOneWindowLoop) {
    std::vector<std::string> seen;
    platform::RunLoop::current()->post([&] { seen.push_back("task"); });
    g_idle_add([](gpointer seen) -> gboolean {
        static_cast<std::vector<std::string>*>(seen)->push_back("idle");
        return G_SOURCE_REMOVE;
    }, &seen);
    // Waits for both entries without asking which came first.
    WindowLoop::runUntil([&] { return seen.size() == 2; });
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace quillo::desktop
