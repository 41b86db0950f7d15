#include "platform/net/URLLoader.h"

#include "CurlEasy.h"
#include "TextDecoding.h"

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Keeps the body of the last response only, as every response starts the body afresh.
class BodyCollector final : public CurlEasy::Sink {
public:
    void receiveResponse(URLResponse response) override {
        response_ = std::move(response);
        body_.clear();
    }
    void receiveData(std::string_view bytes) override { body_.append(bytes); }

    const std::optional<URLResponse>& response() const { return response_; }
    std::string& body() { return body_; }

private:
    std::optional<URLResponse> response_;
    std::string body_;
};

// Made on first use and never destroyed: the host and every bundle may hold a copy of this code.
struct Activity {
    std::mutex mutex;
    std::shared_ptr<const URLLoader::ActivityObserver> observer;
};

Activity& activity() {
    static auto* shared = new Activity;
    return *shared;
}

// Called outside the lock, so that an observer may load or replace itself.
void notifyActivity(const URLRequest& request) {
    std::shared_ptr<const URLLoader::ActivityObserver> observer;
    {
        std::lock_guard lock(activity().mutex);
        observer = activity().observer;
    }
    if (observer) (*observer)(request);
}

// The final response and its body; none when the load fails.
std::optional<BodyCollector> load(const URLRequest& request) {
    if (!URLLoader::canHandleRequest(request)) return std::nullopt;
    notifyActivity(request);
    BodyCollector collector;
    auto easy = CurlEasy::make(request, collector);
    if (!easy || curl_easy_perform(easy->handle()) != CURLE_OK) return std::nullopt;
    return collector;
}

}  // namespace

bool URLLoader::canHandleRequest(const URLRequest& request) {
    return request.url.isHTTP() && !request.url.host().empty();
}

std::optional<std::string> URLLoader::sendSynchronousRequest(const URLRequest& request) {
    auto loaded = load(request);
    if (!loaded) return std::nullopt;
    return std::move(loaded->body());
}

std::optional<std::string> URLLoader::dataWithContentsOfURL(const URL& url) {
    return sendSynchronousRequest(URLRequest(url));
}

void URLLoader::setActivityObserver(ActivityObserver observer) {
    auto shared = observer ? std::make_shared<const ActivityObserver>(std::move(observer)) : nullptr;
    std::lock_guard lock(activity().mutex);
    activity().observer = std::move(shared);
}

std::optional<std::string> URLLoader::stringWithContentsOfURL(const URL& url) {
    auto loaded = load(URLRequest(url));
    if (!loaded) return std::nullopt;
    std::optional<std::string> charset;
    if (loaded->response()) charset = loaded->response()->textEncodingName();
    return decodeText(loaded->body(), charset);
}

}  // namespace platform
