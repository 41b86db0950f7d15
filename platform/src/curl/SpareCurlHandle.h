#pragma once

#include <curl/curl.h>

namespace platform {

// One easy handle kept per thread between transfers. libcurl keeps a finished transfer's
// connection open in its handle, so the thread's next blocking load to the same host goes out on
// it instead of a new one. Connections never pass between threads: libcurl's shared connection
// cache is not safe for concurrent threads, and Vista's artwork walk loads on a thread of its own.
class SpareCurlHandle {
public:
    // The thread's spare handle (with libcurl's default options), else a new one; none when
    // libcurl cannot make one.
    static CURL* take();
    // Takes back a handle whose transfer is over and that is in no multi handle: it becomes the
    // thread's spare, or is cleaned up when the thread has one.
    static void giveBack(CURL* handle);
};

}  // namespace platform
