#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An absolute URL. Parsing gives none for a text that is no well-formed URI of RFC 3986: no
// scheme, a malformed authority (a host that is neither a name of letters, digits, "-", ".", "_"
// and "~" nor an IPv6 address in brackets, a port beyond 65535), a character a URI cannot hold
// (spaces, quotes, "<>{}|\^`", control characters, bytes outside ASCII), a "%" without two hex
// digits, brackets outside the host, a second "#". Nothing is escaped on the caller's behalf.
// Read without libcurl, so that a program that only checks addresses never loads the network.
class URL {
public:
    static std::optional<URL> parse(std::string_view text);

    // The URL's full text, as it was given.
    const std::string& absoluteString() const { return text_; }

    // The scheme in lower case, e.g. "http".
    const std::string& scheme() const { return scheme_; }

    // The host as written (lower case, IPv6 in brackets); empty when the text names none,
    // as in "http:/x" or "http:///x", which libcurl would otherwise read as host "x".
    const std::string& host() const { return host_; }

    // Whether the scheme is http or https, the only ones the loader handles.
    bool isHTTP() const { return scheme_ == "http" || scheme_ == "https"; }

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL(std::string text, std::string scheme, std::string host)
        : text_(std::move(text)), scheme_(std::move(scheme)), host_(std::move(host)) {}
    std::string text_;
    std::string scheme_;
    std::string host_;
};

}  // namespace platform
