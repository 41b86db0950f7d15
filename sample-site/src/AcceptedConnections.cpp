#include "AcceptedConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace sample_site {
namespace {

// A connected socket whose own end is the port: one the server accepted (the listening socket
// has no peer; this process's clients of the server have the port at the other end).
bool isAcceptedOn(int descriptor, uint16_t port) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &size) != 0) return false;
    if (local.sin_family != AF_INET || ntohs(local.sin_port) != port) return false;
    sockaddr_in peer{};
    size = sizeof peer;
    return getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

}  // namespace

void stopReadingAcceptedConnections(uint16_t port) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int descriptor = -1;
        const auto parsed = std::from_chars(name.data(), name.data() + name.size(), descriptor);
        if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size()) continue;
        if (isAcceptedOn(descriptor, port)) shutdown(descriptor, SHUT_RD);
    }
}

}  // namespace sample_site
