/*
 * Works out when a load to a host may start, from a request rate and from holds placed on that
 * host. Nothing here sleeps: reserve() books a slot and returns its time, and the waiting is left
 * to the caller. One mutex guards the rules and the per-host times for all threads.
 */
#include "platform/net/HostPacing.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct HostTimes {
    HostPacing::Clock::time_point next{};  // the earliest start the rate allows
    HostPacing::Clock::time_point heldUntil{};
};

// Made on first use and never destroyed: loads may run while the process ends.
struct Pacing {
    std::mutex mutex;
    HostPacing::Rules rules;
    std::map<std::string, HostTimes> hosts;
};

Pacing& pacing() {
    static auto* shared = new Pacing;
    return *shared;
}

HostPacing::Clock::duration seconds(double count) {
    return std::chrono::duration_cast<HostPacing::Clock::duration>(std::chrono::duration<double>(count));
}

}  // namespace

void HostPacing::set(const Rules& rules) {
    std::lock_guard lock(pacing().mutex);
    pacing().rules = rules;
    // Slots and holds made under the old rules are forgotten too.
    pacing().hosts.clear();
}

HostPacing::Clock::time_point HostPacing::reserve(const std::string& host) {
    const auto now = Clock::now();
    std::lock_guard lock(pacing().mutex);
    const Rules& rules = pacing().rules;
    // Written as a negation so that NaN, like zero or less, turns pacing off.
    if (!(rules.perSecond > 0)) return now;
    HostTimes& times = pacing().hosts[host];
    auto start = std::max(now, times.heldUntil);
    if (rules.loopbackPaced || !isLoopback(host)) {
        start = std::max(start, times.next);
        // Counted from the booked start, not from now: at 4 per second, three calls at once get 0,
        // 250 and 500 ms.
        times.next = start + seconds(1.0 / rules.perSecond);
    }
    return start;
}

void HostPacing::holdOff(const std::string& host, double wait) {
    std::lock_guard lock(pacing().mutex);
    const Rules& rules = pacing().rules;
    if (!(rules.perSecond > 0) || !(wait > 0)) return;
    const double longest = std::chrono::duration<double>(rules.longestHold).count();
    HostTimes& times = pacing().hosts[host];
    // A hold is only ever extended: with 30 s left, a wait of 5 changes nothing.
    times.heldUntil = std::max(times.heldUntil, Clock::now() + seconds(std::min(wait, longest)));
}

HostPacing::Clock::time_point HostPacing::heldUntil(const std::string& host) {
    std::lock_guard lock(pacing().mutex);
    const auto found = pacing().hosts.find(host);
    return found == pacing().hosts.end() ? Clock::time_point{} : found->second.heldUntil;
}

bool HostPacing::isLoopback(const std::string& host) {
    const auto endsWith = [&](std::string_view tail) {
        return host.size() >= tail.size() && host.compare(host.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Digits and dots only, so that a name such as "127.example.org" is not taken for loopback.
    const bool address = host.find_first_not_of("0123456789.") == std::string::npos;
    return host == "localhost" || endsWith(".localhost") || (address && host.rfind("127.", 0) == 0) || host == "[::1]";
}

}  // namespace platform
