#pragma once

#include "CurlEasy.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnectionDelegate.h"

#include <deque>
#include <memory>
#include <string>
#include <variant>

namespace platform {

class URLConnection;

// The state of one asynchronous load, shared by its connection and the run loop that drives
// it: the easy handle and the events gathered while libcurl works, handed to the delegate
// later, outside libcurl, by the run loop.
class URLTransfer final : private CurlEasy::Sink {
public:
    // None when the request cannot be set up.
    static std::shared_ptr<URLTransfer> make(const URLRequest& request, URLConnectionDelegate& delegate);

    CURL* handle() const { return easy_->handle(); }
    const URL& url() const { return url_; }
    void setConnection(URLConnection& connection) { connection_ = &connection; }

    // libcurl has ended the transfer with this code: the last event is queued.
    void complete(CURLcode code);
    // Hands queued events to the delegate in order until none is left or it is detached.
    void deliverEvents();
    // No event is delivered from now on.
    void detach();
    // Whether nothing remains to be done or delivered.
    bool isOver() const { return !delegate_ || (completed_ && events_.empty()); }

private:
    struct Finished {};
    using Event = std::variant<URLResponse, std::string, URLError, Finished>;

    URLTransfer(URLConnectionDelegate& delegate, URL url) : delegate_(&delegate), url_(std::move(url)) {}
    void receiveResponse(URLResponse response) override;
    void receiveData(std::string_view bytes) override;
    void deliver(Event& event);

    URLConnectionDelegate* delegate_;
    const URL url_;
    URLConnection* connection_ = nullptr;
    std::unique_ptr<CurlEasy> easy_;
    std::deque<Event> events_;
    bool completed_ = false;
};

}  // namespace platform
