#include "SpareCurlHandle.h"

#include <utility>

namespace platform {
namespace {

struct Spare {
    CURL* handle = nullptr;
    ~Spare() {
        if (handle) curl_easy_cleanup(handle);
    }
};

thread_local Spare spare;

}  // namespace

CURL* SpareCurlHandle::take() {
    if (CURL* handle = std::exchange(spare.handle, nullptr)) return handle;
    return curl_easy_init();
}

void SpareCurlHandle::giveBack(CURL* handle) {
    if (!handle) return;
    // Forgets the options and callbacks of the finished transfer; its open connections stay.
    curl_easy_reset(handle);
    if (!spare.handle) {
        spare.handle = handle;
        return;
    }
    curl_easy_cleanup(handle);
}

}  // namespace platform
