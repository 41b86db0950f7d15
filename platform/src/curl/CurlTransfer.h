#pragma once

#include "CurlEasy.h"
#include "URLTransfer.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnectionDelegate.h"

#include <deque>
#include <memory>
#include <string>
#include <variant>

namespace platform {

class TransferDriver;
class URLConnection;

// The state of one asynchronous load, shared by its connection and the driver of the thread's
// run loop: the easy handle and the events gathered while libcurl works, handed to the delegate
// later, outside libcurl, from the driver's dispatch.
class CurlTransfer final : public URLTransfer, private CurlEasy::Sink {
public:
    // None when the request cannot be set up.
    static std::shared_ptr<CurlTransfer> make(const URLRequest& request, URLConnectionDelegate& delegate,
                                              URLConnection& connection, std::weak_ptr<TransferDriver> driver);

    CURL* handle() const { return easy_->handle(); }
    const URL& url() const { return url_; }

    // libcurl has ended the transfer with this code: the last event is queued.
    void complete(CURLcode code);
    // Hands queued events to the delegate in order until none is left or it is cancelled.
    void deliverEvents();
    // No event is delivered from now on, and the driver forgets the transfer.
    void cancel() override;
    // Whether nothing remains to be done or delivered.
    bool isOver() const { return !delegate_ || (completed_ && events_.empty()); }

private:
    struct Finished {};
    using Event = std::variant<URLResponse, std::string, URLError, Finished>;

    CurlTransfer(URLConnectionDelegate& delegate, URLConnection& connection, URL url,
                 std::weak_ptr<TransferDriver> driver)
        : delegate_(&delegate), connection_(&connection), url_(std::move(url)), driver_(std::move(driver)) {}
    void receiveResponse(URLResponse response) override;
    void receiveData(std::string_view bytes) override;
    void deliver(Event& event);

    URLConnectionDelegate* delegate_;
    URLConnection* connection_;
    const URL url_;
    const std::weak_ptr<TransferDriver> driver_;
    std::unique_ptr<CurlEasy> easy_;
    std::deque<Event> events_;
    bool completed_ = false;
    long status_ = 0;  // of the last response
};

}  // namespace platform
