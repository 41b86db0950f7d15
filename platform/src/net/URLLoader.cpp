#include "platform/net/URLLoader.h"

#include "BlockingTransfer.h"
#include "CurlEasy.h"
#include "LoadOutcome.h"
#include "TextDecoding.h"
#include "platform/net/LoadAbort.h"

#include <atomic>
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

using Clock = std::chrono::steady_clock;
constexpr Clock::rep kNoDeadline = Clock::duration::max().count();

// The deadline's ticks since the clock's epoch; a plain atomic, so that setting it from the
// host's thread and reading it on a walk's thread need no lock.
std::atomic<Clock::rep>& deadlineTicks() {
    static std::atomic<Clock::rep> ticks{kNoDeadline};
    return ticks;
}

// Beyond the deadline, libcurl's own timer is only a backstop: the transfer is ended at the
// deadline itself (BlockingTransfer), by the clock that the lookups compare with.
constexpr double kBackstopSeconds = 1.0;

// The request with its timeout ended by the deadline; none when the deadline has passed.
std::optional<URLRequest> withinDeadline(const URLRequest& request) {
    const auto deadline = URLLoader::deadline();
    if (!deadline) return request;
    const double left = std::chrono::duration<double>(*deadline - Clock::now()).count();
    if (left <= 0.0) return std::nullopt;
    URLRequest bounded = request;
    if (!(bounded.timeoutInterval > 0.0) || bounded.timeoutInterval > left) bounded.timeoutInterval = left + kBackstopSeconds;
    return bounded;
}

// Why a transfer failed, in words.
std::string failure(const CurlEasy& easy, CURLcode code) {
    if (code == CURLE_ABORTED_BY_CALLBACK) return "cancelled";
    const auto deadline = URLLoader::deadline();
    if (code == CURLE_OPERATION_TIMEDOUT && deadline && Clock::now() >= *deadline) return "the time limit had passed";
    return easy.error(code).message;
}

// The final response and its body; none when the load fails.
std::optional<BodyCollector> load(const URLRequest& asked) {
    if (!URLLoader::canHandleRequest(asked)) return std::nullopt;
    const auto request = withinDeadline(asked);
    if (!request || LoadAbort::holds()) {
        notifyLoadOutcome({asked.url, true, request ? "cancelled" : "the time limit had passed"});
        return std::nullopt;
    }
    notifyActivity(*request);
    BodyCollector collector;
    auto easy = CurlEasy::make(*request, collector);
    if (!easy) return std::nullopt;
    const CURLcode code = BlockingTransfer::perform(easy->handle(), request->url.host());
    if (code != CURLE_OK) {
        notifyLoadOutcome({request->url, true, failure(*easy, code)});
        return std::nullopt;
    }
    notifyLoadOutcome({request->url, true, std::nullopt});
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

std::optional<std::string> URLLoader::sendSynchronousRequestReturningResponse(const URLRequest& request,
                                                                             URLResponse& response) {
    auto loaded = load(request);
    if (!loaded) return std::nullopt;
    if (loaded->response()) response = *loaded->response();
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

void URLLoader::setDeadline(Deadline deadline) {
    deadlineTicks() = deadline ? deadline->time_since_epoch().count() : kNoDeadline;
}

URLLoader::Deadline URLLoader::deadline() {
    const Clock::rep ticks = deadlineTicks();
    if (ticks == kNoDeadline) return std::nullopt;
    return Clock::time_point(Clock::duration(ticks));
}

std::optional<std::string> URLLoader::stringWithContentsOfURL(const URL& url) {
    return stringWithContentsOfURL(URLRequest(url));
}

std::optional<std::string> URLLoader::stringWithContentsOfURL(const URLRequest& request) {
    auto loaded = load(request);
    if (!loaded) return std::nullopt;
    std::optional<std::string> charset;
    if (loaded->response()) charset = loaded->response()->textEncodingName();
    return decodeText(loaded->body(), charset);
}

}  // namespace platform
