#pragma once

#include "platform/net/URLError.h"
#include "platform/net/URLResponse.h"

#include <string_view>

namespace platform {

class URLConnection;

// Receives a connection's events, always from the run loop of the thread that created it.
// Per load: for each response (redirects too) didReceiveResponse, then its data in pieces;
// at the end exactly one of didFailWithError or didFinishLoading. The HTTP status is not judged.
// Any event may cancel or destroy the connection; no event follows then.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void didReceiveResponse(URLConnection& connection, const URLResponse& response) = 0;
    virtual void didReceiveData(URLConnection& connection, std::string_view data) = 0;
    virtual void didFailWithError(URLConnection& connection, const URLError& error) = 0;
    virtual void didFinishLoading(URLConnection& connection) = 0;
};

}  // namespace platform
