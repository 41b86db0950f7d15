#pragma once

#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Blocking loads on the calling thread (any thread), sharing the process-wide cookie store; a
// LoadAbort alive on that thread ends them early.
class URLLoader {
public:
    // Whether the request's URL is a valid http or https URL with a host.
    static bool canHandleRequest(const URLRequest& request);

    // The body of the final response, whatever its status; none when the load fails.
    static std::optional<std::string> sendSynchronousRequest(const URLRequest& request);
    // The same, with the final response's head (status, headers) in `response` when one came.
    static std::optional<std::string> sendSynchronousRequestReturningResponse(const URLRequest& request,
                                                                              URLResponse& response);

    // The bytes at the URL (a GET with the default timeout); none on failure.
    static std::optional<std::string> dataWithContentsOfURL(const URL& url);

    // Called with every request a blocking load is about to send, on the loading thread, e.g.
    // for a progress display; none stops it. Process-wide; the observer must be thread-safe.
    using ActivityObserver = std::function<void(const URLRequest&)>;
    static void setActivityObserver(ActivityObserver observer);

    // A time by which every blocking load ends, on any thread, process-wide: a load's timeout is
    // shortened to end there, a load under way ends within milliseconds once it has passed (also
    // when it was set later), and a load asked for after it fails at once, sending nothing.
    // Set by the host for a command with a time limit; none (the default) sets no bound.
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;
    static void setDeadline(Deadline deadline);
    static Deadline deadline();

    // How a load ended: a blocking one of this class, or an asynchronous URLConnection.
    struct Outcome {
        const URL& url;
        bool blocking;
        std::optional<std::string> failure;  // why no response came; none when one came
        long status = 0;                     // an asynchronous load's last response's HTTP status; 0 for none
    };
    // Called with the outcome of every load, on the thread that loaded (a connection's: its run
    // loop's), e.g. to tell a site that cannot be reached from one that found nothing; none stops
    // it. Process-wide; the observer must be thread-safe.
    using OutcomeObserver = std::function<void(const Outcome&)>;
    static void setOutcomeObserver(OutcomeObserver observer);

    // The text at the URL as UTF-8: decoded by the response's charset when it names one ICU
    // knows, else as UTF-8 when valid, else as ISO-8859-1; none on failure.
    static std::optional<std::string> stringWithContentsOfURL(const URL& url);
    // The same for a request of the caller's (its timeout, its body bound).
    static std::optional<std::string> stringWithContentsOfURL(const URLRequest& request);
};

}  // namespace platform
