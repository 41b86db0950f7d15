#pragma once

#include "platform/net/URLLoader.h"
#include "plugins/LoadWatch.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace quillo {

// While alive, tells whether a plug-in's request to its site got a response: the plug-in's
// answer says "nothing" alike for a site that found nothing and one that cannot be reached, so
// the host watches its own loads. A plug-in sends its page request asynchronously; blocking
// loads (downloads) are handed to `onBlockingFailure` with the address and the reason.
class SiteReach {
public:
    using BlockingFailure = std::function<void(const std::string& address, const std::string& reason)>;
    explicit SiteReach(BlockingFailure onBlockingFailure = nullptr);

    // Why the first asynchronous request that failed got no response; none when all got one.
    std::optional<std::string> failure() const;

private:
    void observe(const platform::URLLoader::Outcome& outcome);

    BlockingFailure onBlockingFailure_;
    mutable std::mutex mutex_;
    std::optional<std::string> failure_;
    const LoadWatch watch_{nullptr, [this](const auto& outcome) { observe(outcome); }};  // last: stops first
};

}  // namespace quillo
