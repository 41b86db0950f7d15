#pragma once

#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <optional>
#include <string>

namespace platform {

// A blocking load on the calling thread under the loader's rules: the loader's deadline, the
// thread's LoadAbort checks, the activity and outcome observers told.
class BlockingLoad {
public:
    // The body of the final response, its head in `response` when one came; none when the load
    // fails. The request is one URLLoader can handle.
    static std::optional<std::string> run(const URLRequest& request, std::optional<URLResponse>& response);
};

}  // namespace platform
