#pragma once

#include "platform/net/URLConnectionDelegate.h"
#include "platform/net/URLRequest.h"

#include <memory>

namespace platform {

class RunLoop;
class URLTransfer;

// An asynchronous load on the creating thread's run loop. Use it on that thread only.
class URLConnection {
public:
    // Creates and starts a load; none when the request cannot be loaded. The delegate must
    // outlive the connection. Events come only from this thread's RunLoop, never before this returns.
    static std::shared_ptr<URLConnection> connectionWithRequest(const URLRequest& request,
                                                                URLConnectionDelegate& delegate);
    ~URLConnection();  // cancels
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // Stops the load; no event of this connection is delivered after this returns.
    void cancel();

private:
    explicit URLConnection(std::shared_ptr<RunLoop> loop);
    std::shared_ptr<RunLoop> loop_;  // kept while the load runs on it
    std::shared_ptr<URLTransfer> transfer_;
};

}  // namespace platform
