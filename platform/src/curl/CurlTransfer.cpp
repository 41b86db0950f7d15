/*
 * Queues what libcurl reports about one load and hands it to the connection's delegate later. The
 * sink methods and complete() only add to events_; deliverEvents(), called by the driver, empties
 * it. cancel() clears the delegate, which stops delivery at once.
 */
#include "CurlTransfer.h"

#include "LoadObservers.h"
#include "TransferDriver.h"

namespace platform {

std::shared_ptr<CurlTransfer> CurlTransfer::make(const URLRequest& request, URLConnectionDelegate& delegate,
                                                 URLConnection& connection, std::weak_ptr<TransferDriver> driver) {
    // The transfer is made before its easy handle, which needs it as the sink.
    std::shared_ptr<CurlTransfer> transfer(new CurlTransfer(delegate, connection, request.url, std::move(driver)));
    transfer->easy_ = CurlEasy::make(request, *transfer);
    if (!transfer->easy_) return nullptr;
    // Lets the driver find the transfer again from a bare handle when libcurl reports its end.
    curl_easy_setopt(transfer->handle(), CURLOPT_PRIVATE, transfer.get());
    return transfer;
}

void CurlTransfer::complete(CURLcode code) {
    completed_ = true;
    if (code == CURLE_OK) {
        notifyLoadOutcome({url_, false, std::nullopt, status_});
        events_.emplace_back(Finished{});
    } else {
        URLError error = easy_->error(code);
        notifyLoadOutcome({url_, false, error.message, status_});
        events_.emplace_back(std::move(error));
    }
}

void CurlTransfer::deliverEvents() {
    // The delegate may cancel or destroy the connection, or run the loop again, in any event.
    while (delegate_ && connection_ && !events_.empty()) {
        Event event = std::move(events_.front());
        // Removed before delivery, so a nested call goes on with the next event and a cancel()
        // that clears the queue leaves this one intact.
        events_.pop_front();
        deliver(event);
    }
}

void CurlTransfer::cancel() {
    delegate_ = nullptr;
    connection_ = nullptr;
    events_.clear();
    // The driver may already be gone, as it is held weakly.
    if (const auto driver = driver_.lock()) driver->remove(*this);
}

void CurlTransfer::receiveResponse(URLResponse response) {
    status_ = response.statusCode;
    events_.emplace_back(std::move(response));
}

void CurlTransfer::receiveData(std::string_view bytes) {
    // Adjacent chunks merge: "ab" then "cd" before a dispatch become one "abcd" event. A response
    // in between keeps two bodies apart.
    if (!events_.empty()) {
        if (auto* pending = std::get_if<std::string>(&events_.back())) {
            pending->append(bytes);
            return;
        }
    }
    events_.emplace_back(std::string(bytes));
}

void CurlTransfer::deliver(Event& event) {
    // Taken before the call, since the delegate may cancel and so null both members.
    URLConnectionDelegate& delegate = *delegate_;
    URLConnection& connection = *connection_;
    if (auto* response = std::get_if<URLResponse>(&event)) {
        delegate.didReceiveResponse(connection, *response);
    } else if (auto* data = std::get_if<std::string>(&event)) {
        delegate.didReceiveData(connection, *data);
    } else if (auto* error = std::get_if<URLError>(&event)) {
        delegate.didFailWithError(connection, *error);
    } else {
        delegate.didFinishLoading(connection);
    }
}

}  // namespace platform
