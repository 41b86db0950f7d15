#pragma once

#include "LrclibCatalogue.h"
#include "LrclibChallenges.h"
#include "Reply.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sample_site {

// The JSON API of the open lyrics database as its server behaves (see sample_site::lrclib for
// the track names with a fault behind them). Any thread.
class LrclibApi {
public:
    using Params = std::map<std::string, std::string>;

    // challengeTarget: the publish challenges' target, 64 hex digits.
    explicit LrclibApi(std::string challengeTarget);

    Reply get(const Params& params);   // /api/get
    Reply byId(std::string_view id) const;  // /api/get/ID
    Reply search(const Params& params);     // /api/search
    Reply requestChallenge();               // POST /api/request-challenge
    Reply publish(std::string_view token, std::string_view body);  // POST /api/publish

private:
    std::optional<Reply> faultAnswer(const Params& params);
    bool firstTime(const std::string& key);

    LrclibCatalogue catalogue_;
    LrclibChallenges challenges_;
    std::mutex mutex_;
    std::map<std::string, int> seen_;  // fault queries answered so far
};

}  // namespace sample_site
