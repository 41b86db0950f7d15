#pragma once

#include "platform/net/URL.h"

#include <optional>
#include <string>

class TRVSense;

// What the loader tests ask of a test bundle's own code, to see which copies of the process-wide
// objects that code reaches.
class TestProbe {
public:
    virtual ~TestProbe() = default;
    // TRVSense::sharedInstance() as the bundle's code finds it.
    virtual const TRVSense* sense() const = 0;
    // A blocking GET made by the bundle's code, with whatever cookie store that code reaches.
    virtual std::optional<std::string> fetch(const platform::URL& url) const = 0;
};
