/*
 * Talks to the lyrics server in three steps: a challenge is requested, its prefix and target are
 * turned into a token by the proof of work, and the publication is posted with that token. Both
 * requests go through one blocking helper, which reports transport trouble itself and leaves the
 * meaning of the status to its caller. Nothing is kept between calls, so the caller carries the
 * challenge and the token along.
 */
#include "LrclibPublisher.h"

#include "LrclibProofOfWork.h"
#include "LrclibRecord.h"
#include "LrclibSettings.h"
#include "platform/net/URLLoader.h"

#include <nlohmann/json.hpp>

namespace {

constexpr double kTimeoutSeconds = 30;
constexpr size_t kAnswerBytes = 64 * 1024;

struct Answer {
    long status = 0;
    std::string body;
};

// An Answer comes back for whatever status the server gave, a 500 included. None means that the
// address was unusable or no data came, and then the problem text is already set.
std::optional<Answer> post(const std::string& path, std::string body, const std::optional<std::string>& token,
                           std::string& problem) {
    const std::string address = LrclibSettings::urlBase() + path;
    const auto url = platform::URL::parse(address);
    if (!url || !url->isHTTP()) {
        problem = "LrclibURLBase is no http or https address: " + LrclibSettings::urlBase();
        return std::nullopt;
    }
    platform::URLRequest request(*url, platform::URLRequest::CachePolicy::useProtocolCachePolicy, kTimeoutSeconds);
    request.method = "POST";
    request.body = std::move(body);
    request.HTTPShouldHandleCookies = false;
    request.maximumBodySize = kAnswerBytes;
    request.headers = {{"User-Agent", LrclibSettings::clientName()},
                       {"Lrclib-Client", LrclibSettings::clientName()},
                       {"Content-Type", "application/json"}};
    // The challenge request comes without a token, so the header is left out rather than sent
    // empty.
    if (token) request.headers.emplace_back("X-Publish-Token", *token);
    platform::URLResponse response;
    auto data = platform::URLLoader::sendSynchronousRequestReturningResponse(request, response);
    if (!data) {
        problem = address + " could not be reached";
        return std::nullopt;
    }
    return Answer{response.statusCode, std::move(*data)};
}

std::string failure(const Answer& answer) {
    const auto message = LrclibRecord::errorMessage(answer.body);
    return "the server answered " + std::to_string(answer.status) + (message ? ": " + *message : "");
}

}  // namespace

std::optional<LrclibPublisher::Challenge> LrclibPublisher::requestChallenge(std::string& problem) {
    const auto answer = post("/api/request-challenge", "", std::nullopt, problem);
    if (!answer) return std::nullopt;
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the object
    // test below.
    const auto value = nlohmann::json::parse(answer->body, nullptr, false);
    // The order matters: indexing a const object by a key it lacks is undefined, so each lookup
    // follows its contains test.
    if (answer->status != 200 || !value.is_object() || !value.contains("prefix") || !value["prefix"].is_string() ||
        !value.contains("target") || !value["target"].is_string()) {
        // A 200 that ends here had the wrong shape, so there is no server error to quote; other
        // statuses are reported with the server's message when it has one.
        problem = answer->status == 200 ? "the challenge could not be read" : failure(*answer);
        return std::nullopt;
    }
    return Challenge{value["prefix"].get<std::string>(), value["target"].get<std::string>()};
}

// Blocks until a nonce is found, with no time limit; an unreadable target returns at once with
// none. Prefix "abc" and nonce "17" give "abc:17".
std::optional<std::string> LrclibPublisher::token(const Challenge& challenge, unsigned threads) {
    const auto nonce = LrclibProofOfWork::solve(challenge.prefix, challenge.target, threads);
    if (!nonce) return std::nullopt;
    return challenge.prefix + ":" + *nonce;
}

bool LrclibPublisher::publish(const LrclibPublication& publication, const std::string& token, std::string& problem) {
    const auto answer = post("/api/publish", publication.body(), token, problem);
    if (!answer) return false;
    // Just 201 counts as published; even a 200 is reported as a failure.
    if (answer->status == 201) return true;
    problem = failure(*answer);
    return false;
}
