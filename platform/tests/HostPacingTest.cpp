// The starts HostPacing gives requests: the pace per host, the loopback left unpaced when asked,
// and a 503's hold on a host.
#include "platform/net/HostPacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::HostPacing;
using Clock = HostPacing::Clock;
using namespace std::chrono_literals;

// Milliseconds from `from` to the start each host in turn is given.
std::vector<long> startsAfter(Clock::time_point from, const std::vector<std::string>& hosts) {
    std::vector<long> starts;
    // The order matters: each call to reserve takes a start, and the next call for the same host
    // is given a later one.
    for (const auto& host : hosts) {
        // The cast drops fractions of a millisecond. A host free to start at once gives a value
        // near 0, as the clock has moved on a little since `from`.
        starts.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(HostPacing::reserve(host) - from).count());
    }
    return starts;
}

class HostPacingTest : public testing::Test {
protected:
    // The rules hold for the whole process, so each test puts the defaults back, under which
    // nothing is paced.
    void TearDown() override { HostPacing::set({}); }
};

TEST_F(HostPacingTest, GivesEachHostItsOwnPace) {
    struct Case {
        const char* name;
        HostPacing::Rules rules;
        std::vector<std::string> hosts;
        std::vector<long> starts;  // ms, give or take the clock's steps
    };
    // Four a second means 1000 / 4 = 250 ms between starts, so a host's third request comes at
    // 500. The second rule, when false, leaves loopback hosts unpaced.
    const std::vector<Case> cases = {
        {"off", {}, {"lrclib.net", "lrclib.net", "lrclib.net"}, {0, 0, 0}},
        {"four a second", {4}, {"lrclib.net", "lrclib.net", "lrclib.net"}, {0, 250, 500}},
        {"hosts apart", {4}, {"lrclib.net", "www.example.com", "lrclib.net", "www.example.com"}, {0, 0, 250, 250}},
        {"loopback paced", {4}, {"lrclib.localhost", "lrclib.localhost"}, {0, 250}},
        {"loopback unpaced", {4, false}, {"lrclib.localhost", "127.0.0.1", "127.0.0.1", "[::1]", "localhost"}, {0, 0, 0, 0, 0}},
        {"a name like an address", {4, false}, {"127.example.com", "127.example.com"}, {0, 250}},
    };
    for (const Case& each : cases) {
        // Each case expects its first start at 0, although the one before may have reserved
        // lrclib.net up to 500 ms ahead. The table therefore relies on set to forget earlier
        // reservations.
        HostPacing::set(each.rules);
        const auto from = Clock::now();
        const auto starts = startsAfter(from, each.hosts);
        ASSERT_EQ(starts.size(), each.starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], each.starts[i], 20) << each.name << " #" << i;
    }
}

TEST_F(HostPacingTest, HoldsAHostOffAfterA503WhilePacing) {
    // Four a second, loopback unpaced, and no hold longer than 3 s. The loopback host is still
    // held for its 2 s: being unpaced does not exempt it from a hold.
    HostPacing::set({4, false, 3s});
    const auto from = Clock::now();
    HostPacing::holdOff("lrclib.localhost", 2);
    HostPacing::holdOff("lrclib.net", 3600);  // no more than the longest hold
    EXPECT_NEAR(startsAfter(from, {"lrclib.localhost"})[0], 2000, 20);
    EXPECT_NEAR(startsAfter(from, {"lrclib.net"})[0], 3000, 20);
    EXPECT_NEAR(startsAfter(from, {"www.example.com"})[0], 0, 20);
    EXPECT_GT(HostPacing::heldUntil("lrclib.localhost"), from + 1900ms);

    // Going back to the default rules must also end the 3 s hold placed on lrclib.net above, or
    // the last check would not see a start near 0.
    HostPacing::set({});
    HostPacing::holdOff("lrclib.net", 2);
    EXPECT_NEAR(startsAfter(Clock::now(), {"lrclib.net"})[0], 0, 20) << "no hold while unpaced";
}

}  // namespace
