#pragma once

#include "platform/net/URLConnection.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

// A connection delegate that writes down every event, with the thread it came on.
class RecordingDelegate : public URLConnectionDelegate {
public:
    enum class Kind { response, data, failure, finish };
    struct Event {
        Kind kind;
        long status = 0;    // response
        std::string bytes;  // data
        std::thread::id thread;
    };

    void didReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void didReceiveData(URLConnection& connection, std::string_view data) override;
    void didFailWithError(URLConnection& connection, const URLError& error) override;
    void didFinishLoading(URLConnection& connection) override;

    // Called after each event is written down; it may cancel or drop the connection.
    std::function<void(URLConnection&, Kind)> afterEvent;

    const std::vector<Event>& events() const { return events_; }
    std::vector<Kind> kinds() const;
    // The data since the last response, as a retriever would keep it.
    const std::string& body() const { return body_; }
    const std::optional<URLResponse>& lastResponse() const { return lastResponse_; }
    const std::optional<URLError>& error() const { return error_; }
    // Whether the load has failed or finished.
    bool ended() const;

    // Starts the request on this thread and runs its loop until the load ends (or a minute
    // passes): the body of a finished load, none for a failed one.
    static std::optional<std::string> load(const URLRequest& request);

private:
    void record(URLConnection& connection, Event event);
    std::vector<Event> events_;
    std::string body_;
    std::optional<URLResponse> lastResponse_;
    std::optional<URLError> error_;
};

}  // namespace platform::testing
