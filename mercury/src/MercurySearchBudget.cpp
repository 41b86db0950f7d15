/*
 * Meters one page's downloads against a clock started at construction and a running byte count,
 * which the caller must feed through spend after each download.
 */
#include "MercurySearchBudget.h"

#include <algorithm>

double MercurySearchBudget::secondsLeft(Clock::time_point now) const {
    return searchMaximumSeconds - std::chrono::duration<double>(now - start_).count();
}

bool MercurySearchBudget::allowsDownload(Clock::time_point now) const {
    return spent_ < searchMaximumBytes && secondsLeft(now) > 0.0;
}

platform::URLRequest MercurySearchBudget::request(const platform::URL& url, Clock::time_point now) const {
    // With 25 s gone, the timeout is min(10, 5) = 5 s. It is above zero only if allowsDownload
    // held for the same `now`.
    platform::URLRequest request(url, platform::URLRequest::CachePolicy::useProtocolCachePolicy,
                                 std::min(downloadMaximumSeconds, secondsLeft(now)));
    request.maximumBodySize = downloadMaximumBytes;
    return request;
}

void MercurySearchBudget::spend(std::size_t bytes) { spent_ += bytes; }
