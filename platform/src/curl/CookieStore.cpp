#include "CookieStore.h"

#include "CurlGlobal.h"

#include <array>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

// One mutex per kind of shared data; libcurl names the kind on every lock and unlock.
// Never destroyed, like the share object they guard.
std::array<std::mutex, CURL_LOCK_DATA_LAST>& locks() {
    static auto* const mutexes = new std::array<std::mutex, CURL_LOCK_DATA_LAST>;
    return *mutexes;
}

void lockData(CURL*, curl_lock_data data, curl_lock_access, void*) { locks()[data].lock(); }

void unlockData(CURL*, curl_lock_data data, void*) { locks()[data].unlock(); }

CURLSH* makeShare() {
    initializeCurl();
    locks();
    CURLSH* share = curl_share_init();
    // Without it no request could run; out of memory at start-up.
    if (!share) std::abort();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, lockData);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, unlockData);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    return share;
}

}  // namespace

CURLSH* CookieStore::share() {
    // Kept to the end of the process: detached threads may still load while statics die.
    static CURLSH* const share = makeShare();
    return share;
}

}  // namespace platform
