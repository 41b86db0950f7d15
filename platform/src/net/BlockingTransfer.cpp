#include "BlockingTransfer.h"

#include "platform/net/LoadAbort.h"
#include "platform/net/URLLoader.h"

#include <chrono>
#include <optional>

namespace platform {
namespace {

using namespace std::chrono_literals;

// How often the thread's abort checks and the loader's deadline are looked at while nothing
// arrives; without either, the wait ends for the transfer's own sockets and timers (and at the
// interval, as libcurl's own does).
constexpr auto kAbortInterval = 10ms;
constexpr auto kIdleInterval = 1000ms;

// The thread's multi handle, cleaned up when the thread ends.
struct ThreadMulti {
    CURLM* multi = curl_multi_init();
    ~ThreadMulti() {
        if (multi) curl_multi_cleanup(multi);
    }
};

CURLM* threadMulti() {
    thread_local ThreadMulti kept;
    return kept.multi;
}

// The result of the handle's transfer once it is over; none while it runs.
std::optional<CURLcode> finished(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) return message->data.result;
    }
    return std::nullopt;
}

CURLcode run(CURLM* multi) {
    for (;;) {
        const bool watched = LoadAbort::watched();
        if (watched && LoadAbort::holds()) return CURLE_ABORTED_BY_CALLBACK;
        // A deadline brought forward (a program that ends) ends the loads under way too.
        const auto deadline = URLLoader::deadline();
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return CURLE_OPERATION_TIMEDOUT;
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
        if (const auto result = finished(multi)) return *result;
        if (running == 0) return CURLE_FAILED_INIT;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>((watched || deadline ? kAbortInterval : kIdleInterval).count()), nullptr);
    }
}

}  // namespace

CURLcode BlockingTransfer::perform(CURL* handle) {
    CURLM* multi = threadMulti();
    if (!multi || curl_multi_add_handle(multi, handle) != CURLM_OK) return CURLE_FAILED_INIT;
    const CURLcode result = run(multi);
    curl_multi_remove_handle(multi, handle);
    return result;
}

}  // namespace platform
