/*
 * Searches by brute force for a number whose SHA-256 after a prefix is no greater than a target,
 * and checks one given number the same way. The solver turns the hex target into bytes, starts the
 * threads on one shared Search, joins them and returns the nonce the first successful thread
 * stored. Both paths share the hasher and the byte comparison.
 */
#include "LrclibProofOfWork.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Digest = std::array<unsigned char, 32>;

std::optional<Digest> bytesOf(std::string_view hex) {
    if (hex.size() != 2 * Digest().size()) return std::nullopt;
    Digest bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Checking the end as well as the error refuses a pair such as "1g", where one digit
        // parses and the second stops it.
        const auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
        if (error != std::errc() || end != hex.data() + 2 * i + 2) return std::nullopt;
    }
    return bytes;
}

// SHA-256 of the prefix and one nonce after another, the prefix hashed once per thread.
class Hasher {
public:
    explicit Hasher(std::string_view prefix) : prefixed_(EVP_MD_CTX_new()), each_(EVP_MD_CTX_new()) {
        EVP_DigestInit_ex(prefixed_.get(), EVP_sha256(), nullptr);
        EVP_DigestUpdate(prefixed_.get(), prefix.data(), prefix.size());
    }
    Digest operator()(std::string_view nonce) {
        Digest digest{};
        // Copying the saved state over the used one makes the finalised context ready again and
        // skips rehashing the prefix.
        EVP_MD_CTX_copy_ex(each_.get(), prefixed_.get());
        EVP_DigestUpdate(each_.get(), nonce.data(), nonce.size());
        EVP_DigestFinal_ex(each_.get(), digest.data(), nullptr);
        return digest;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> prefixed_, each_;
};

// Lives on the solver's stack and is shared by reference, so the threads must be joined before it
// goes.
struct Search {
    Search(std::string_view prefix, const Digest& target, unsigned threads)
        : prefix(prefix), target(target), threads(threads) {}
    std::string_view prefix;
    Digest target;
    unsigned threads;
    std::atomic<bool> found{false};
    std::mutex mutex;
    std::string nonce;
};

// Thread `first` of the search tries first, first + threads, first + 2 * threads, ...
void searchFrom(uint64_t first, Search& search) {
    Hasher hash(search.prefix);
    char text[24];
    // With 4 threads, the one starting at 1 tries 1, 5, 9, so no two threads test the same number.
    // The flag merely ends the loops, and the nonce is read after the joins, so relaxed order is
    // enough.
    for (uint64_t number = first; !search.found.load(std::memory_order_relaxed); number += search.threads) {
        const auto end = std::to_chars(text, text + sizeof text, number).ptr;
        // Arrays compare from the first byte on, and an equal digest passes.
        if (hash(std::string_view(text, size_t(end - text))) > search.target) continue;
        std::lock_guard lock(search.mutex);
        // A second thread that succeeds before seeing the flag finds it already set here and
        // leaves the first nonce alone.
        if (!search.found.exchange(true)) search.nonce.assign(text, end);
    }
}

}  // namespace

std::optional<std::string> LrclibProofOfWork::solve(std::string_view prefix, std::string_view target, unsigned threads) {
    const auto bound = bytesOf(target);
    if (!bound) return std::nullopt;
    // The core count may be reported as 0, hence the floor of one thread.
    Search search(prefix, *bound, threads ? threads : std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned first = 0; first < search.threads; ++first) workers.emplace_back(searchFrom, first, std::ref(search));
    for (std::thread& worker : workers) worker.join();
    return search.nonce;
}

bool LrclibProofOfWork::meets(std::string_view prefix, std::string_view nonce, std::string_view target) {
    const auto bound = bytesOf(target);
    return bound && Hasher(prefix)(nonce) <= *bound;
}
