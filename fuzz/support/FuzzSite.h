#pragma once

// A loopback server of the fuzz target's own, started once: it answers a GET with the bytes set
// for the input being run under the longest path prefix that the request's path begins with:
// the page that a fuzzed address leads to. Its port is the only one the target may connect to
// besides any it allows itself (see LoopbackOnly.h).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

class FuzzSite {
public:
    static FuzzSite& shared();

    uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT".
    std::string base() const;
    // What a GET for a path that begins with the prefix is answered with from now on.
    void answer(const std::string& pathPrefix, std::string bytes);
    // The text with each "$PORT" replaced by the port, so that seeds can name this server.
    std::string withPort(std::string_view text) const;

private:
    FuzzSite();
    struct Impl;
    Impl* impl_;  // never destroyed: the server serves until the process ends
    uint16_t port_ = 0;
};

}  // namespace fuzz
