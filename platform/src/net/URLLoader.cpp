#include "platform/net/URLLoader.h"

#include "NetPart.h"
#include "TextDecoding.h"

#include <atomic>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::rep kNoDeadline = Clock::duration::max().count();

// The deadline's ticks since the clock's epoch; a plain atomic, so that setting it from the
// host's thread and reading it on a walk's thread need no lock.
std::atomic<Clock::rep>& deadlineTicks() {
    static std::atomic<Clock::rep> ticks{kNoDeadline};
    return ticks;
}

// The final response's body, its head in `response`; none when the load fails.
std::optional<std::string> load(const URLRequest& request, std::optional<URLResponse>& response) {
    if (!URLLoader::canHandleRequest(request)) return std::nullopt;
    return NetPart::loaded().load(request, response);
}

}  // namespace

bool URLLoader::canHandleRequest(const URLRequest& request) {
    return request.url.isHTTP() && !request.url.host().empty();
}

std::optional<std::string> URLLoader::sendSynchronousRequest(const URLRequest& request) {
    std::optional<URLResponse> response;
    return load(request, response);
}

std::optional<std::string> URLLoader::sendSynchronousRequestReturningResponse(const URLRequest& request,
                                                                             URLResponse& response) {
    std::optional<URLResponse> head;
    auto body = load(request, head);
    if (body && head) response = std::move(*head);
    return body;
}

std::optional<std::string> URLLoader::dataWithContentsOfURL(const URL& url) {
    return sendSynchronousRequest(URLRequest(url));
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
    std::optional<URLResponse> response;
    auto body = load(request, response);
    if (!body) return std::nullopt;
    std::optional<std::string> charset;
    if (response) charset = response->textEncodingName();
    return decodeText(*body, charset);
}

}  // namespace platform
