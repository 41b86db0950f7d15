/*
 * Declares the libcurl form of both loads: start() returns a transfer whose events come later,
 * load() blocks until the result is known.
 */
#pragma once

#include "NetPart.h"

namespace platform {

// The network part's NetPart, over libcurl.
class CurlNetPart final : public NetPart {
public:
    std::shared_ptr<URLTransfer> start(const URLRequest& request, URLConnectionDelegate& delegate,
                                       URLConnection& connection) override;
    std::optional<std::string> load(const URLRequest& request, std::optional<URLResponse>& response) override;
};

}  // namespace platform
