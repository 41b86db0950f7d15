#pragma once

namespace quillo {

// How a lookup through a plug-in ended.
enum class LookupStatus {
    answered,    // the answer came (it may be none)
    notStarted,  // the plug-in returned false: nothing was sent
    timedOut,    // no answer before the deadline; the request was cancelled
    unreachable, // the plug-in answered, but its request to the site got no response or a 5xx
};

}  // namespace quillo
