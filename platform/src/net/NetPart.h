#pragma once

#include "platform/net/URLConnectionDelegate.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class URLConnection;
class URLTransfer;

// What the network part (libquillo-net.so: libcurl, and through it the TLS libraries) does for
// the core. The core loads it the first time something is loaded, so that a program that never
// needs the network never maps those libraries.
class NetPart {
public:
    // The part, loaded once; throws SharedPartError when it cannot be loaded.
    static NetPart& loaded();

    // Starts the connection's load on this thread's run loop, whose dispatches deliver its
    // events to the delegate; none when the request cannot be set up.
    virtual std::shared_ptr<URLTransfer> start(const URLRequest& request, URLConnectionDelegate& delegate,
                                               URLConnection& connection) = 0;

    // A blocking load of a request URLLoader can handle: the body of the final response, its
    // head in `response` when one came; none when the load failed.
    virtual std::optional<std::string> load(const URLRequest& request, std::optional<URLResponse>& response) = 0;

protected:
    ~NetPart() = default;
};

}  // namespace platform

// The part's entry point: its one NetPart, made on first use and never destroyed.
extern "C" platform::NetPart* quillo_net_part();
