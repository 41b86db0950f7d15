#include "BlockingLoad.h"

#include "BlockingTransfer.h"
#include "CurlEasy.h"
#include "LoadObservers.h"
#include "platform/net/LoadAbort.h"
#include "platform/net/URLLoader.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps the body of the last response only, as every response starts the body afresh.
class BodyCollector final : public CurlEasy::Sink {
public:
    void receiveResponse(URLResponse response) override {
        response_ = std::move(response);
        body_.clear();
    }
    void receiveData(std::string_view bytes) override { body_.append(bytes); }

    std::optional<URLResponse>& response() { return response_; }
    std::string& body() { return body_; }

private:
    std::optional<URLResponse> response_;
    std::string body_;
};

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

}  // namespace

std::optional<std::string> BlockingLoad::run(const URLRequest& asked, std::optional<URLResponse>& response) {
    const auto request = withinDeadline(asked);
    if (!request || LoadAbort::holds()) {
        notifyLoadOutcome({asked.url, true, request ? "cancelled" : "the time limit had passed"});
        return std::nullopt;
    }
    notifyLoadActivity(*request);
    BodyCollector collector;
    auto easy = CurlEasy::make(*request, collector);
    if (!easy) return std::nullopt;
    const CURLcode code = BlockingTransfer::perform(easy->handle(), request->url.host());
    if (code != CURLE_OK) {
        notifyLoadOutcome({request->url, true, failure(*easy, code)});
        return std::nullopt;
    }
    notifyLoadOutcome({request->url, true, std::nullopt});
    response = std::move(collector.response());
    return std::move(collector.body());
}

}  // namespace platform
