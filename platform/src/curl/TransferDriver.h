#pragma once

#include "platform/net/PollSource.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class CurlTransfer;

// The asynchronous transfers of one thread's run loop, in libcurl's multi interface: one of the
// loop's poll sources, it watches the sockets and the timer that libcurl asks for, lets libcurl
// act on them and delivers the transfers' events from its dispatch.
class TransferDriver final : public PollSource {
public:
    // The calling thread's driver, made and added to its run loop on first use; the loop keeps it.
    static std::shared_ptr<TransferDriver> current();
    ~TransferDriver() override;
    TransferDriver(const TransferDriver&) = delete;
    TransferDriver& operator=(const TransferDriver&) = delete;

    // A transfer to drive; its easy handle joins the multi handle, once HostPacing lets it start.
    // False when refused.
    bool add(std::shared_ptr<CurlTransfer> transfer);
    // Forgets a transfer and takes its handle out of the multi handle; no event follows.
    void remove(const CurlTransfer& transfer);

    void prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    TransferDriver();
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* self, void* socketData);
    static int onTimer(CURLM* multi, long milliseconds, void* self);
    bool start(const std::shared_ptr<CurlTransfer>& transfer);
    void startDueTransfers();
    void act(curl_socket_t socket, int events);
    void finishTransfers();
    void deliverEvents();

    CURLM* const multi_;
    std::map<curl_socket_t, short> sockets_;  // the poll events libcurl waits for on each
    std::optional<std::chrono::steady_clock::time_point> timer_;  // when libcurl wants to act
    std::vector<std::shared_ptr<CurlTransfer>> transfers_;
    // Those that wait for their start (HostPacing), with its time.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::shared_ptr<CurlTransfer>>> waiting_;
};

}  // namespace platform
