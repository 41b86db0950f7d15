#pragma once

#include "LrclibPublication.h"

#include <optional>
#include <string>

// Publishes lyrics to the open lyrics database at LrclibURLBase: asks for a challenge, solves
// its proof of work on every core, and sends the publication with the token. Blocking, on the
// calling thread.
class LrclibPublisher {
public:
    struct Challenge {
        std::string prefix, target;
    };

    // POST /api/request-challenge; none, with the reason in `problem`, when no challenge came.
    static std::optional<Challenge> requestChallenge(std::string& problem);
    // "PREFIX:NONCE" for the challenge.
    static std::optional<std::string> token(const Challenge& challenge, unsigned threads = 0);
    // POST /api/publish; true on 201, else false with the reason (the server's message) in `problem`.
    static bool publish(const LrclibPublication& publication, const std::string& token, std::string& problem);
};
