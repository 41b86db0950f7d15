/*
 * Hands out random prefixes and takes each back once, with a nonce that brings the hash down to
 * the target. issue() stores the prefix in a set that redeem() later erases it from, both under
 * one mutex. The hash is computed outside the lock, so only the set waits.
 */
#include "LrclibChallenges.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <cstdio>

namespace sample_site {
namespace {

constexpr size_t kPrefixBytes = 16;

std::string hex(const unsigned char* bytes, size_t size) {
    std::string text;
    // Two digits plus the terminating zero that snprintf writes.
    char digits[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

LrclibChallenges::LrclibChallenges(std::string target) : target_(std::move(target)) {}

std::string LrclibChallenges::issue() {
    std::array<unsigned char, kPrefixBytes> bytes{};
    RAND_bytes(bytes.data(), int(bytes.size()));
    const std::string prefix = hex(bytes.data(), bytes.size());
    {
        std::lock_guard lock(mutex_);
        issued_.insert(prefix);
    }
    return nlohmann::json{{"prefix", prefix}, {"target", target_}}.dump();
}

bool LrclibChallenges::redeem(std::string_view token) {
    const size_t colon = token.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string prefix(token.substr(0, colon));
    // Checked before the erase, so a wrong nonce leaves the challenge open for another try.
    if (!meets(prefix, token.substr(colon + 1), target_)) return false;
    std::lock_guard lock(mutex_);
    // The erase is both the test and the use: of two threads with the same token, one gets 1 and
    // the other 0.
    return issued_.erase(prefix) == 1;
}

bool LrclibChallenges::meets(std::string_view prefix, std::string_view nonce, std::string_view target) {
    if (target.size() != 2 * SHA256_DIGEST_LENGTH) return false;
    const std::string text = std::string(prefix) + std::string(nonce);
    std::array<unsigned char, SHA256_DIGEST_LENGTH> hash{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), hash.data());
    for (size_t i = 0; i < hash.size(); ++i) {
        const int high = hexDigit(target[2 * i]), low = hexDigit(target[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        const int bound = high * 16 + low;
        // The first differing byte decides: under a target starting 0f, a hash starting 0e passes
        // and one starting 10 fails, whatever follows.
        if (hash[i] != bound) return hash[i] < bound;
    }
    return true;
}

}  // namespace sample_site
