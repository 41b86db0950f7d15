#pragma once

#include <chrono>
#include <string>

namespace platform {

// How often requests may start to one host, for every load of the process, asynchronous and
// blocking alike, whichever plug-in makes it: off (no wait) unless a command sets a rate, as
// `quillo fetch` does to be polite to the sites for a whole library. While it is on, a host
// that answers 503 with Retry-After gets no request before that time, from any lookup. Any
// thread.
class HostPacing {
public:
    using Clock = std::chrono::steady_clock;

    struct Rules {
        double perSecond = 0;  // requests a second to one host; 0: unpaced
        // Loopback hosts (localhost, *.localhost, 127.0.0.0/8, [::1]) paced too; false only
        // where a benchmark or a test asks for it.
        bool loopbackPaced = true;
        std::chrono::seconds longestHold{60};  // the most of a Retry-After that is honoured
    };

    static void set(const Rules& rules);

    // When a request to the host may start, that start then taken for it: now when unpaced.
    static Clock::time_point reserve(const std::string& host);

    // The host answered 503 with Retry-After SECONDS: no request to it starts before then
    // (while pacing is on).
    static void holdOff(const std::string& host, double seconds);

    // Until when the host is held off; a time past when it is not. A request whose start was
    // taken before the hold waits for it too.
    static Clock::time_point heldUntil(const std::string& host);

    // Whether the host name or address is this machine's loopback.
    static bool isLoopback(const std::string& host);
};

}  // namespace platform
