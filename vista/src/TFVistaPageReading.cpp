/*
 * Runs step tables over page text, and builds the URLs and requests made from what they find.
 */
#include "TFVistaPageReading.h"

#include "TFVistaLimits.h"

std::optional<std::string_view> readMarkedText(std::string_view page, std::span<const MarkedTextStep> steps) {
    platform::Scanner scanner(page);
    MarkedText read;
    if (!platform::runScanSteps(steps, scanner, read)) return std::nullopt;
    // This is a view, not a copy: the page's characters must outlive every use of it.
    return read.text;
}

std::optional<platform::URL> webAddress(std::string_view text) {
    auto url = platform::URL::parse(text);
    if (!url || !url->isHTTP()) return std::nullopt;
    return url;
}

platform::URLRequest siteRequest(const platform::URL& url) {
    return platform::URLRequest(url, platform::URLRequest::CachePolicy::useProtocolCachePolicy, TRV_VISTA_TIMEOUT_SECONDS);
}
