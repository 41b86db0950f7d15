#pragma once

#include "platform/net/URL.h"
#include "platform/net/URLLimits.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An HTTP request as its sender builds it. Only http and https URLs can be loaded.
struct URLRequest {
    // How a load may use a cache. No local cache is kept, so every load goes to the network.
    enum class CachePolicy { useProtocolCachePolicy };

    explicit URLRequest(URL url, CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy,
                        double timeoutInterval = 60.0)
        : url(std::move(url)), cachePolicy(cachePolicy), timeoutInterval(timeoutInterval) {}

    URL url;
    std::string method = "GET";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value; sent in this order
    CachePolicy cachePolicy;
    double timeoutInterval;  // seconds for the whole transfer, redirects included; <= 0: 60
    bool HTTPShouldHandleCookies = true;  // use the process-wide cookie store
    // A body longer than this (bytes, as inflated) fails the load; never more than URLMaximumBodySize.
    std::size_t maximumBodySize = URLMaximumBodySize;
};

}  // namespace platform
