/*
 * Turns connection callbacks into a list of events that tests can compare. A callback first
 * updates the body, response or error it affects, then passes its event to record(), which adds
 * the thread and calls afterEvent. load() drives the current run loop with a delegate of its own
 * until that has ended.
 */
#include "RecordingDelegate.h"

#include "platform/net/RunLoop.h"

#include <algorithm>

namespace platform::testing {

void RecordingDelegate::didReceiveResponse(URLConnection& connection, const URLResponse& response) {
    lastResponse_ = response;
    // A new response starts the body afresh, while the events keep the earlier data.
    body_.clear();
    record(connection, {Kind::response, response.statusCode, {}, {}});
}

void RecordingDelegate::didReceiveData(URLConnection& connection, std::string_view data) {
    body_.append(data);
    record(connection, {Kind::data, 0, std::string(data), {}});
}

void RecordingDelegate::didFailWithError(URLConnection& connection, const URLError& error) {
    error_ = error;
    record(connection, {Kind::failure, 0, {}, {}});
}

void RecordingDelegate::didFinishLoading(URLConnection& connection) {
    record(connection, {Kind::finish, 0, {}, {}});
}

// Response, data, data, finish becomes response, data, finish.
std::vector<RecordingDelegate::Kind> RecordingDelegate::kinds() const {
    std::vector<Kind> kinds;
    for (const auto& event : events_) {
        // Data may come in any number of pieces; one entry stands for a run of them.
        if (event.kind == Kind::data && !kinds.empty() && kinds.back() == Kind::data) continue;
        kinds.push_back(event.kind);
    }
    return kinds;
}

bool RecordingDelegate::ended() const {
    return std::any_of(events_.begin(), events_.end(),
                       [](const Event& event) { return event.kind == Kind::failure || event.kind == Kind::finish; });
}

std::optional<std::string> RecordingDelegate::load(const URLRequest& request) {
    RecordingDelegate delegate;
    auto connection = URLConnection::connectionWithRequest(request, delegate);
    if (!connection) return std::nullopt;
    RunLoop::current()->runUntil([&] { return delegate.ended(); },
                                 std::chrono::steady_clock::now() + std::chrono::minutes(1));
    // After a timeout the last kind is not finish, so a partial body is not returned.
    if (delegate.kinds().empty() || delegate.kinds().back() != Kind::finish) return std::nullopt;
    return delegate.body();
}

void RecordingDelegate::record(URLConnection& connection, Event event) {
    event.thread = std::this_thread::get_id();
    Kind kind = event.kind;
    events_.push_back(std::move(event));
    // Comes last because the callback may drop the connection. The kind was copied earlier, since
    // event has been moved from.
    if (afterEvent) afterEvent(connection, kind);
}

}  // namespace platform::testing
