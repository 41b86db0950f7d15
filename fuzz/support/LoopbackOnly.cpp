/*
 * Replaces connect for the process and filters it by a small table of ports. Until the first
 * allowLoopbackPort call everything passes through to the real function; from then on IPv4 and
 * IPv6 connections must match the table.
 */
#include "LoopbackOnly.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<bool> sandboxed{false};
// Zero marks a free slot. Slots are filled and not cleared, so readers need no lock.
std::array<std::atomic<uint16_t>, 8> allowedPorts{};

bool allowed(const sockaddr* address) {
    if (address->sa_family != AF_INET) return false;
    const auto* inet = reinterpret_cast<const sockaddr_in*>(address);
    if (inet->sin_addr.s_addr != htonl(INADDR_LOOPBACK)) return false;
    const uint16_t port = ntohs(inet->sin_port);
    for (const auto& allowedPort : allowedPorts) {
        // Port 0 has to be excluded, since it would match a free slot.
        if (allowedPort.load() == port && port != 0) return true;
    }
    return false;
}

}  // namespace

namespace fuzz {

void allowLoopbackPort(uint16_t port) {
    // The exchange lets just the first caller set the proxy variables.
    if (!sandboxed.exchange(true)) {
        for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
            ::setenv(name, "http://127.0.0.1:9", 1);  // refused below
        }
    }
    for (auto& slot : allowedPorts) {
        uint16_t empty = 0;
        // A port already present is accepted again without using another slot.
        if (slot.load() == port || slot.compare_exchange_strong(empty, port)) return;
    }
    std::abort();  // more ports than any target needs
}

}  // namespace fuzz

// Stands in for the C library's connect in the whole process (libcurl's calls included).
extern "C" int connect(int socket, const sockaddr* address, socklen_t length) {
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    // RTLD_NEXT finds the next definition after this one; a plain call would recurse.
    static const auto real = reinterpret_cast<Connect>(::dlsym(RTLD_NEXT, "connect"));
    // Other families, such as Unix sockets, are not filtered.
    const bool network = address && (address->sa_family == AF_INET || address->sa_family == AF_INET6);
    if (sandboxed.load() && network && !allowed(address)) {
        errno = ECONNREFUSED;
        return -1;
    }
    return real(socket, address, length);
}
