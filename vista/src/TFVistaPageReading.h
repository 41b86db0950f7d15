#pragma once

#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/text/ScanSteps.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

// How the chart site's pages are read: each read a table of scanner steps.

// What a read of one text from a page captures.
struct MarkedText {
    std::string_view text;
};
using MarkedTextStep = platform::ScanStep<MarkedText>;

// The three steps that read the text after the first `begin`, up to the `end` that follows.
constexpr std::array<MarkedTextStep, 3> textBetween(std::string_view begin, std::string_view end) {
    using enum platform::ScanAction;
    return {{{skipTo, begin}, {take, begin}, {captureUpTo, end, &MarkedText::text}}};
}

// Runs the steps over the page from its start; the text captured, none at the first step that
// fails.
std::optional<std::string_view> readMarkedText(std::string_view page, std::span<const MarkedTextStep> steps);

// An address read from a page as a URL, when it is an http or https one: no other kind is loaded.
std::optional<platform::URL> webAddress(std::string_view text);

// A request for the address as the plug-in sends every one: the protocol's cache policy and
// TRV_VISTA_TIMEOUT_SECONDS.
platform::URLRequest siteRequest(const platform::URL& url);
