#pragma once

namespace platform {

// A connection's load as the network part runs it on the thread's run loop.
class URLTransfer {
public:
    virtual ~URLTransfer() = default;
    // No event is delivered from now on, and the load leaves the loop.
    virtual void cancel() = 0;
};

}  // namespace platform
