#include "BlockingTransfer.h"

#include "platform/net/HostPacing.h"
#include "platform/net/LoadAbort.h"
#include "platform/net/URLLoader.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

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

// Why the transfer must end now, if it must.
std::optional<CURLcode> ended() {
    if (LoadAbort::watched() && LoadAbort::holds()) return CURLE_ABORTED_BY_CALLBACK;
    // A deadline brought forward (a program that ends) ends the loads under way too.
    const auto deadline = URLLoader::deadline();
    if (deadline && std::chrono::steady_clock::now() >= *deadline) return CURLE_OPERATION_TIMEDOUT;
    return std::nullopt;
}

// Waits for the start that the pacing gave, looking at the checks meanwhile.
std::optional<CURLcode> waitUntil(std::chrono::steady_clock::time_point start, const std::string& host) {
    for (;;) {
        if (auto code = ended()) return code;
        const auto now = std::chrono::steady_clock::now();
        if (now >= start && HostPacing::heldUntil(host) > start) start = HostPacing::reserve(host);
        if (now >= start) return std::nullopt;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(start - now, kAbortInterval));
    }
}

CURLcode run(CURLM* multi) {
    for (;;) {
        const bool watched = LoadAbort::watched();
        if (auto code = ended()) return *code;
        const auto deadline = URLLoader::deadline();
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
        if (const auto result = finished(multi)) return *result;
        if (running == 0) return CURLE_FAILED_INIT;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>((watched || deadline ? kAbortInterval : kIdleInterval).count()), nullptr);
    }
}

}  // namespace

CURLcode BlockingTransfer::perform(CURL* handle, const std::string& host) {
    if (auto code = waitUntil(HostPacing::reserve(host), host)) return *code;
    CURLM* multi = threadMulti();
    if (!multi || curl_multi_add_handle(multi, handle) != CURLM_OK) return CURLE_FAILED_INIT;
    const CURLcode result = run(multi);
    curl_multi_remove_handle(multi, handle);
    return result;
}

}  // namespace platform
