#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The authority of a URL ("user:password@host:port") as RFC 3986 writes it, its host in the forms
// libcurl loads: a name of letters, digits, "-", ".", "_" and "~" (IPv4 addresses among them), or
// an IPv6 address in brackets, with a zone after "%25".
class URLAuthority {
public:
    // The host as written; none when the authority is malformed or names no host. The caller has
    // seen that the text holds only URI characters and well-formed escapes.
    static std::optional<std::string_view> host(std::string_view authority);
};

}  // namespace platform
