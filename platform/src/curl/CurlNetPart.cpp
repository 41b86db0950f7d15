/*
 * Routes asynchronous loads to the calling thread's TransferDriver and blocking ones to
 * BlockingLoad.
 */
#include "CurlNetPart.h"

#include "BlockingLoad.h"
#include "CurlTransfer.h"
#include "TransferDriver.h"

namespace platform {

std::shared_ptr<URLTransfer> CurlNetPart::start(const URLRequest& request, URLConnectionDelegate& delegate,
                                                URLConnection& connection) {
    const auto driver = TransferDriver::current();
    auto transfer = CurlTransfer::make(request, delegate, connection, driver);
    // Null means either that the request could not be set up or that the driver refused it.
    if (!transfer || !driver->add(transfer)) return nullptr;
    return transfer;
}

std::optional<std::string> CurlNetPart::load(const URLRequest& request, std::optional<URLResponse>& response) {
    return BlockingLoad::run(request, response);
}

}  // namespace platform

extern "C" platform::NetPart* quillo_net_part() {
    // Never deleted, so it outlives the destruction of statics.
    static auto* const part = new platform::CurlNetPart;
    return part;
}
