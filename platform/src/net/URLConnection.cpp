#include "platform/net/URLConnection.h"

#include "NetPart.h"
#include "URLTransfer.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLoader.h"

namespace platform {

std::shared_ptr<URLConnection> URLConnection::connectionWithRequest(const URLRequest& request,
                                                                    URLConnectionDelegate& delegate) {
    if (!URLLoader::canHandleRequest(request)) return nullptr;
    std::shared_ptr<URLConnection> connection(new URLConnection(RunLoop::current()));
    // The loop only moves the transfer on once this thread runs it, so no event comes early.
    connection->transfer_ = NetPart::loaded().start(request, delegate, *connection);
    if (!connection->transfer_) return nullptr;
    return connection;
}

URLConnection::URLConnection(std::shared_ptr<RunLoop> loop) : loop_(std::move(loop)) {}

URLConnection::~URLConnection() { cancel(); }

void URLConnection::cancel() {
    if (!transfer_) return;
    transfer_->cancel();
    transfer_.reset();
}

}  // namespace platform
