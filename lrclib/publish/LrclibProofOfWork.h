#pragma once

#include <optional>
#include <string>
#include <string_view>

// The proof of work the open lyrics database asks before it takes a publish: a nonce (a decimal
// number as text) whose SHA-256 of PREFIX followed by NONCE is at most the target, the 32 bytes
// compared in order.
class LrclibProofOfWork {
public:
    // The first nonce one of `threads` threads finds (0: one per core), each trying its own
    // numbers; none when the target is not 64 hex digits.
    static std::optional<std::string> solve(std::string_view prefix, std::string_view target, unsigned threads = 0);

    // Whether the nonce meets the target.
    static bool meets(std::string_view prefix, std::string_view nonce, std::string_view target);
};
