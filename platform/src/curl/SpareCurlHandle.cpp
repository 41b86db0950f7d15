#include "SpareCurlHandle.h"

#include <utility>

namespace platform {
namespace {

// Set when the thread's spare has gone at the thread's end, for transfers that end after it (a
// bool needs no destruction, so it can still be read then).
thread_local bool spareGone = false;

struct Spare {
    CURL* handle = nullptr;
    ~Spare() {
        spareGone = true;
        if (handle) curl_easy_cleanup(std::exchange(handle, nullptr));
    }
};

thread_local Spare spare;

}  // namespace

CURL* SpareCurlHandle::take() {
    if (spareGone) return curl_easy_init();
    if (CURL* handle = std::exchange(spare.handle, nullptr)) return handle;
    return curl_easy_init();
}

void SpareCurlHandle::giveBack(CURL* handle) {
    if (!handle) return;
    if (spareGone || spare.handle) {
        curl_easy_cleanup(handle);
        return;
    }
    // Forgets the options and callbacks of the finished transfer; its open connections stay. The
    // list of cookie files goes first: a reset would lose it without freeing it.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, nullptr);
    curl_easy_reset(handle);
    spare.handle = handle;
}

}  // namespace platform
