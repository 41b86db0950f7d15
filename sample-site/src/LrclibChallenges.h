#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace sample_site {

// The publish challenges of the open lyrics database's stand-in: a prefix handed out with a
// target, and a publish token "PREFIX:NONCE" accepted once when the SHA-256 of PREFIX followed
// by NONCE is at most the target, byte by byte. Any thread.
class LrclibChallenges {
public:
    // target: 64 hex digits.
    explicit LrclibChallenges(std::string target);

    // {"prefix": ..., "target": ...} of a new challenge.
    std::string issue();
    // Whether the token answers a challenge handed out and not yet used; uses it up when it does.
    bool redeem(std::string_view token);

    // Whether the SHA-256 of prefix + nonce is at most the target (64 hex digits).
    static bool meets(std::string_view prefix, std::string_view nonce, std::string_view target);

private:
    const std::string target_;
    std::mutex mutex_;
    std::set<std::string> issued_;
};

}  // namespace sample_site
