#pragma once

#include <curl/curl.h>

namespace platform {

// The process-wide cookie store: one libcurl share object holding cookies and the DNS cache,
// locked for use from any thread. Made on first use, never released.
class CookieStore {
public:
    static CURLSH* share();
};

}  // namespace platform
