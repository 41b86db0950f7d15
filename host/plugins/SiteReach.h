#pragma once

#include "platform/net/URLLoader.h"
#include "plugins/LoadWatch.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace quillo {

// While alive, tells whether a plug-in's request to its site got a sound response: the plug-in's
// answer says "nothing" alike for a site that found nothing and one that cannot be reached,
// refuses the request (a 4xx other than a missing page: 400, 403, 429, ...) or answers with a
// server error (5xx), so the host watches its own loads. A plug-in sends its page
// requests asynchronously, one after another, and answers from the last (an earlier 503 may be
// retried); blocking loads (downloads) are handed to `onBlockingFailure` with the address and
// the reason.
class SiteReach {
public:
    using BlockingFailure = std::function<void(const std::string& address, const std::string& reason)>;
    explicit SiteReach(BlockingFailure onBlockingFailure = nullptr);

    // Why the last asynchronous request failed; none when it got a sound response or none was sent.
    std::optional<std::string> failure() const;

private:
    void observe(const platform::URLLoader::Outcome& outcome);
    static std::optional<std::string> unsoundStatus(long status);

    BlockingFailure onBlockingFailure_;
    mutable std::mutex mutex_;
    std::optional<std::string> failure_;
    const LoadWatch watch_{nullptr, [this](const auto& outcome) { observe(outcome); }};  // last: stops first
};

}  // namespace quillo
