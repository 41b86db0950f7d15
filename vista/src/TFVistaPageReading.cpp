#include "TFVistaPageReading.h"

#include "TFVistaLimits.h"

bool passMarker(platform::Scanner& scanner, std::string_view marker) {
    return scanner.skipTo(marker) && scanner.take(marker);
}

bool captureAfter(platform::Scanner& scanner, std::string_view marker, std::string_view end, std::string_view& value) {
    if (!passMarker(scanner, marker)) return false;
    const auto captured = scanner.captureUpTo(end);
    if (captured) value = *captured;
    return captured.has_value();
}

std::optional<platform::URL> webAddress(std::string_view text) {
    auto url = platform::URL::parse(text);
    if (!url || !url->isHTTP()) return std::nullopt;
    return url;
}

platform::URLRequest siteRequest(const platform::URL& url) {
    return platform::URLRequest(url, platform::URLRequest::CachePolicy::useProtocolCachePolicy, TRV_VISTA_TIMEOUT_SECONDS);
}
