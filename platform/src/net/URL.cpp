#include "platform/net/URL.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

bool hasForbiddenCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether an authority follows the scheme: "//" and then something other than the path.
bool namesAuthority(std::string_view text, size_t schemeLength) {
    std::string_view rest = text.substr(schemeLength + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/' && rest[2] != '?' &&
           rest[2] != '#';
}

std::string partOf(CURLU* handle, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, 0) != CURLUE_OK) return {};
    std::string copied(value);
    curl_free(value);
    return copied;
}

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
    if (text.empty() || hasForbiddenCharacter(text)) return std::nullopt;
    std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
    if (!handle) return std::nullopt;
    std::string owned(text);
    if (curl_url_set(handle.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    std::string scheme = lowercased(partOf(handle.get(), CURLUPART_SCHEME));
    if (scheme.empty()) return std::nullopt;
    std::string host;
    if (namesAuthority(owned, scheme.size())) host = lowercased(partOf(handle.get(), CURLUPART_HOST));
    return URL(std::move(owned), std::move(scheme), std::move(host));
}

}  // namespace platform
