#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// Runs one easy handle to its end on the calling thread, in a multi handle that the thread keeps,
// so that a finished transfer's connection stays open for the thread's next blocking load. While
// a LoadAbort is alive on the thread, the wait looks at it every few milliseconds and ends the
// transfer with CURLE_ABORTED_BY_CALLBACK once it holds; a loader deadline (URLLoader::setDeadline)
// that has passed ends it with CURLE_OPERATION_TIMEDOUT, also when it was set after the start.
// It starts once HostPacing lets a request go to the host, the same checks made while it waits.
class BlockingTransfer {
public:
    static CURLcode perform(CURL* handle, const std::string& host);
};

}  // namespace platform
