#include "URLAuthority.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {
namespace {

bool isUnreserved(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view("-._~").find(c) != std::string_view::npos;
}

// Unreserved characters, escapes, sub-delimiters and ":".
bool isUserInfo(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return isUnreserved(c) || std::string_view("%!$&'()*+,;=:").find(c) != std::string_view::npos;
    });
}

bool isName(std::string_view text) { return std::all_of(text.begin(), text.end(), isUnreserved); }

// No digits (the scheme's own port), or a port number up to 65535.
bool isPort(std::string_view digits) {
    // Keeps std::stoi in range, as five digits reach 99999 at most; "000080" is refused for its
    // length.
    if (digits.size() > 5) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        return false;
    }
    return digits.empty() || std::stoi(std::string(digits)) <= 65535;
}

// What stands between the brackets: an IPv6 address, then perhaps "%25" and a zone.
bool isIPv6Literal(std::string_view inside) {
    const size_t zone = inside.find("%25");
    // A "%25" with nothing after it is refused. Without a zone, the substr below takes the whole
    // text.
    if (zone != std::string_view::npos && (zone + 3 == inside.size() || !isUserInfo(inside.substr(zone + 3)))) return false;
    const std::string address(inside.substr(0, zone));
    in6_addr parsed{};
    return ::inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

}  // namespace

std::optional<std::string_view> URLAuthority::host(std::string_view authority) {
    // A second "@" is left in the host, which refuses it.
    if (const size_t at = authority.find('@'); at != std::string_view::npos) {
        if (!isUserInfo(authority.substr(0, at))) return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    size_t end = 0;
    if (authority.starts_with('[')) {
        end = authority.find(']');
        if (end == std::string_view::npos || !isIPv6Literal(authority.substr(1, end - 1))) return std::nullopt;
        // Steps past the bracket, which belongs to the host: for "[::1]:80" the end moves from 4
        // to 5.
        ++end;
    } else {
        end = std::min(authority.find(':'), authority.size());
        if (!isName(authority.substr(0, end))) return std::nullopt;
    }
    const std::string_view port = authority.substr(end);
    // An empty name passes isName, so it is refused here, as is text after "]" that doesn't start
    // with ":".
    if (end == 0 || (!port.empty() && (port.front() != ':' || !isPort(port.substr(1))))) return std::nullopt;
    return authority.substr(0, end);
}

}  // namespace platform
