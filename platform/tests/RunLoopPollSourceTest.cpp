/*
 * Checks how a run loop treats poll sources registered with it. For each wait a source's prepare()
 * adds descriptors and may bring the wake-up time forward, and after the wait its dispatch() gets
 * its own entries back with revents filled in. Pipes supply the readiness, some written before the
 * loop runs and some from a second thread while it waits. RecordingSource keeps a copy of what it
 * was given, which the tests use both as the condition that ends runUntil and as the evidence
 * checked afterwards. The loop belongs to the thread rather than to a test, so sources have to be
 * taken off it again.
 */
#include "LoopbackServer.h"
#include "RecordingDelegate.h"
#include "platform/net/PollSource.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLConnection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both ends of a pipe, closed when it goes.
class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
    ~Pipe() {
        closeWriter();
        ::close(ends_[0]);
    }
    int reader() const { return ends_[0]; }
    void write() { EXPECT_EQ(::write(ends_[1], "x", 1), 1); }
    void drain() {
        char byte;
        EXPECT_EQ(::read(ends_[0], &byte, 1), 1);
    }
    // May be called more than once: the -1 marks the end as closed, so the destructor does not
    // close a descriptor number that may since have been given to something else.
    void closeWriter() {
        if (ends_[1] >= 0) ::close(ends_[1]);
        ends_[1] = -1;
    }

private:
    int ends_[2] = {-1, -1};
};

// Watches the given descriptors for reading and writes down every dispatch.
class RecordingSource : public PollSource {
public:
    explicit RecordingSource(std::vector<int> readers = {}) : readers_(std::move(readers)) {}

    // Appends to fds and only ever lowers wakeBy. Both arguments are shared with the loop, which
    // may already have put entries or an earlier time there.
    void prepare(std::vector<pollfd>& fds, Clock::time_point& wakeBy) override {
        ++prepares;
        for (int fd : readers_) fds.push_back({fd, POLLIN, 0});
        if (wakeAt) wakeBy = std::min(wakeBy, *wakeAt);
    }
    void dispatch(std::span<const pollfd> fds) override {
        // The span only views the entries, so they are copied to stay readable after dispatch
        // returns.
        dispatches.emplace_back(fds.begin(), fds.end());
        dispatchTimes.push_back(Clock::now());
        // Runs after the recording, so a handler that runs the loop again, or checks saw(),
        // already finds the present dispatch in the lists.
        if (onDispatch) onDispatch(fds);
    }
    // Whether some dispatch saw any of `events` on the entry at `index`.
    bool saw(size_t index, short events) const {
        return std::any_of(dispatches.begin(), dispatches.end(), [&](const auto& fds) {
            return index < fds.size() && (fds[index].revents & events);
        });
    }

    // Atomic because NoBusyWaitingWhileNothingHappens reads it from its writer thread while the
    // loop increments it.
    std::atomic<int> prepares = 0;
    std::vector<std::vector<pollfd>> dispatches;
    std::vector<Clock::time_point> dispatchTimes;
    std::optional<Clock::time_point> wakeAt;
    std::function<void(std::span<const pollfd>)> onDispatch;

private:
    std::vector<int> readers_;
};

class RunLoopPollSourceTest : public ::testing::Test {
protected:
    // The thread's loop outlives the fixture, so a source left on it would be polled in the next
    // test with closed descriptors. A source that a test removed itself is still in added_ and is
    // removed a second time here, which removeSource has to accept.
    void TearDown() override {
        for (const auto& source : added_) loop_->removeSource(*source);
    }
    std::shared_ptr<RecordingSource> add(std::vector<int> readers = {}) {
        auto source = std::make_shared<RecordingSource>(std::move(readers));
        loop_->addSource(source);
        added_.push_back(source);
        return source;
    }
    // The minute is only a bound for failures: a condition that never comes true gives false
    // instead of hanging the test.
    bool runUntil(std::function<bool()> done) { return loop_->runUntil(std::move(done), Clock::now() + 1min); }

    std::shared_ptr<RunLoop> loop_ = RunLoop::current();
    std::vector<std::shared_ptr<RecordingSource>> added_;
};

TEST_F(RunLoopPollSourceTest, EachSourceGetsExactlyItsOwnEntriesWithWhatHappened) {
    Pipe first, second, third;
    auto two = add({first.reader(), second.reader()});
    auto one = add({third.reader()});
    std::thread writer([&] { second.write(); });
    ASSERT_TRUE(runUntil([&] { return two->saw(1, POLLIN); }));
    writer.join();

    for (const auto& fds : two->dispatches) {
        ASSERT_EQ(fds.size(), 2u);
        EXPECT_EQ(fds[0].fd, first.reader());
        EXPECT_EQ(fds[1].fd, second.reader());
        // Nothing is ever written to the first pipe, so its entry must stay at 0 even in the
        // dispatch where the second one reports POLLIN.
        EXPECT_EQ(fds[0].revents, 0);
    }
    // A source is dispatched even when nothing happened on its entries. Without this check the
    // loop below would pass on an empty list.
    ASSERT_FALSE(one->dispatches.empty());
    for (const auto& fds : one->dispatches) {
        ASSERT_EQ(fds.size(), 1u);
        EXPECT_EQ(fds[0].fd, third.reader());
        EXPECT_EQ(fds[0].revents, 0);
    }
}

TEST_F(RunLoopPollSourceTest, AHangUpIsReportedNotJustReadiness) {
    Pipe pipe;
    auto source = add({pipe.reader()});
    // Closing the only write end raises POLLHUP on the reader. The source asked for POLLIN alone,
    // but poll reports a hang-up whether or not it was requested.
    pipe.closeWriter();
    EXPECT_TRUE(runUntil([&] { return source->saw(0, POLLHUP); }));
}

TEST_F(RunLoopPollSourceTest, TheWaitEndsWhenASourceAsksAndNotBefore) {
    auto source = add();
    const auto started = Clock::now();
    // With no descriptors of its own, this source can end the wait only through the time it gives
    // in prepare(). A dispatch before that time does not satisfy the condition below.
    source->wakeAt = started + 50ms;
    EXPECT_TRUE(loop_->runUntil(
        [&] { return !source->dispatchTimes.empty() && source->dispatchTimes.back() >= *source->wakeAt; },
        started + 10min));
    // Woken by the source's time, not the loop's deadline: any bound far below it shows that.
    EXPECT_LT(Clock::now() - started, 5min);
}

TEST_F(RunLoopPollSourceTest, NoBusyWaitingWhileNothingHappens) {
    Pipe pipe;
    auto source = add({pipe.reader()});
    // Waits for the first prepare() so that the 200ms of silence fall while the loop is running,
    // not before it has started.
    std::thread writer([&] {
        while (source->prepares == 0) std::this_thread::yield();
        std::this_thread::sleep_for(200ms);  // room for a spinning loop to show itself
        pipe.write();
    });
    ASSERT_TRUE(runUntil([&] { return source->saw(0, POLLIN); }));
    writer.join();
    // A few rounds are allowed for, such as one before the wait and one after the write. A loop
    // that polled without blocking would go round far more often in 200ms.
    EXPECT_LE(source->prepares, 3);
}

TEST_F(RunLoopPollSourceTest, ARemovedSourceIsNotDispatchedAgainEvenInTheSameWait) {
    Pipe remover, removed, witness;
    auto first = add({remover.reader()});
    auto second = add({removed.reader()});
    auto third = add({witness.reader()});
    // Both pipes are written before the loop runs, so one wait finds both sources ready. As first
    // was added before second, its dispatch is expected to come first and take second away while
    // that one's POLLIN is still undelivered.
    first->onDispatch = [&](std::span<const pollfd> fds) {
        if (fds[0].revents & POLLIN) loop_->removeSource(*second);
    };
    remover.write();
    removed.write();
    ASSERT_TRUE(runUntil([&] { return first->saw(0, POLLIN); }));
    const size_t before = second->dispatches.size();

    witness.write();  // an event that must come after the removal
    ASSERT_TRUE(runUntil([&] { return third->saw(0, POLLIN); }));
    EXPECT_EQ(second->dispatches.size(), before);
    EXPECT_FALSE(second->saw(0, POLLIN));
}

TEST_F(RunLoopPollSourceTest, ASourceMayRemoveItselfWhileDispatching) {
    Pipe pipe, witness;
    auto source = std::make_shared<RecordingSource>(std::vector<int>{pipe.reader()});
    std::weak_ptr<RecordingSource> watch = source;
    // Holds a raw pointer because a shared one, stored inside the source's own handler, would keep
    // the source alive forever and watch could never expire.
    source->onDispatch = [&, raw = source.get()](std::span<const pollfd>) { loop_->removeSource(*raw); };
    // The move leaves the loop as the only owner, so removing the source from within its dispatch
    // gives up the last lasting reference while its code is still running.
    loop_->addSource(std::move(source));
    auto other = add({witness.reader()});
    pipe.write();
    witness.write();
    ASSERT_TRUE(runUntil([&] { return other->saw(0, POLLIN); }));
    EXPECT_TRUE(watch.expired());  // the loop let go of it once its dispatch returned
}

TEST_F(RunLoopPollSourceTest, TasksAndSourcesDoNotStarveEachOther) {
    Pipe pipe;
    pipe.write();  // never drained: the source is ready at every wait
    auto source = add({pipe.reader()});
    int tasks = 0;
    bool keepGoing = true;
    std::function<void()> again = [&] {
        ++tasks;
        if (keepGoing) loop_->post(again);  // always one more task waiting
    };
    loop_->post(again);
    EXPECT_TRUE(runUntil([&] { return tasks >= 5 && source->dispatches.size() >= 5; }));
    keepGoing = false;
    bool drained = false;
    // The last run of again may have left one more copy queued, and it refers to locals of this
    // test. Tasks run in the order posted, so once drained is set that copy has run too and
    // nothing queued points into a dead frame.
    loop_->post([&] { drained = true; });
    runUntil([&] { return drained; });
}

TEST_F(RunLoopPollSourceTest, ADispatchMayRunTheLoopAgain) {
    Pipe outer, inner;
    auto outerSource = add({outer.reader()});
    auto innerSource = add({inner.reader()});
    bool innerSeen = false;
    outerSource->onDispatch = [&](std::span<const pollfd> fds) {
        if (!(fds[0].revents & POLLIN)) return;
        // Emptied before the nested run, or the outer pipe would still be readable at every wait
        // of the inner loop.
        outer.drain();
        inner.write();
        innerSeen = runUntil([&] { return innerSource->saw(0, POLLIN); });
    };
    outer.write();
    EXPECT_TRUE(runUntil([&] { return innerSeen; }));
}

TEST_F(RunLoopPollSourceTest, TransfersRunBesideSources) {
    // Declared before the server, so it is destroyed after it: the /hello handler writes to this
    // pipe from the server's side.
    Pipe pipe;
    testing::LoopbackServer site;
    site.server().Get("/hello", [&](const httplib::Request&, httplib::Response& response) {
        pipe.write();
        response.set_content("hello", "text/plain");
    });
    site.start();
    auto source = add({pipe.reader()});
    testing::RecordingDelegate delegate;
    auto connection = URLConnection::connectionWithRequest(URLRequest(*URL::parse(site.url("/hello"))), delegate);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(runUntil([&] { return delegate.ended() && source->saw(0, POLLIN); }));
    EXPECT_EQ(delegate.body(), "hello");
}

}  // namespace
}  // namespace platform
