/*
 * Starts an asynchronous load on the calling thread's run loop and gives the caller an object
 * whose lifetime controls it: destroying the connection cancels the load. Loop and connection
 * share the transfer, which points back at the connection without owning it.
 */
#include "platform/net/URLConnection.h"

#include "URLTransfer.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLoader.h"

namespace platform {

std::shared_ptr<URLConnection> URLConnection::connectionWithRequest(const URLRequest& request,
                                                                    URLConnectionDelegate& delegate) {
    if (!URLLoader::canHandleRequest(request)) return nullptr;
    auto transfer = URLTransfer::make(request, delegate);
    if (!transfer) return nullptr;
    auto loop = RunLoop::current();
    if (!loop->add(transfer)) return nullptr;
    // The loop only moves the transfer on once this thread runs it, so no event comes early.
    std::shared_ptr<URLConnection> connection(new URLConnection(loop, transfer));
    transfer->setConnection(*connection);
    return connection;
}

URLConnection::URLConnection(std::shared_ptr<RunLoop> loop, std::shared_ptr<URLTransfer> transfer)
    : loop_(std::move(loop)), transfer_(std::move(transfer)) {}

URLConnection::~URLConnection() { cancel(); }

void URLConnection::cancel() {
    if (!transfer_) return;
    // Detaching first empties the queue and stops a delivery in progress after its current event.
    // The reset below makes a second cancel do nothing.
    transfer_->detach();
    loop_->remove(*transfer_);
    transfer_.reset();
}

}  // namespace platform
