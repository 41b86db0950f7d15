#pragma once

#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/text/Scanner.h"

#include <optional>
#include <string_view>

// Scanner steps and addresses as the chart site's pages are read.

// Skip to the marker, then take it.
bool passMarker(platform::Scanner& scanner, std::string_view marker);

// Skip to the marker, take it, and capture up to the end marker into the value; false at the
// first step that fails, with the cursor left there and the value unchanged.
bool captureAfter(platform::Scanner& scanner, std::string_view marker, std::string_view end, std::string_view& value);

// An address read from a page as a URL, when it is an http or https one: no other kind is loaded.
std::optional<platform::URL> webAddress(std::string_view text);

// A request for the address as the plug-in sends every one: the protocol's cache policy and
// TRV_VISTA_TIMEOUT_SECONDS.
platform::URLRequest siteRequest(const platform::URL& url);
