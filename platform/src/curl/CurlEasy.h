#pragma once

#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One libcurl easy handle set up for a request under the loader's rules (http/https only,
// TLS verified, bounded redirects, body size and time, the shared cookie store, no proxy for
// loopback). It hands each final-or-redirect response head and then the body bytes to a sink.
// The handle is the thread's spare one when there is one, and becomes the spare again after.
class CurlEasy {
public:
    class Sink {
    public:
        virtual void receiveResponse(URLResponse response) = 0;
        virtual void receiveData(std::string_view bytes) = 0;

    protected:
        ~Sink() = default;
    };

    // None when libcurl cannot make or set up a handle.
    static std::unique_ptr<CurlEasy> make(const URLRequest& request, Sink& sink);
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    CURL* handle() const { return handle_; }

    // What went wrong in a transfer that ended with this code.
    URLError error(CURLcode code) const;

private:
    explicit CurlEasy(Sink& sink);
    bool configure(const URLRequest& request);
    bool configureMethod(const URLRequest& request);
    bool configureHeaders(const URLRequest& request);
    void headerLine(std::string_view line);
    bool bodyBytes(std::string_view bytes);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);

    Sink& sink_;
    std::string host_;  // the request's, which a 503's Retry-After holds off
    CURL* handle_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string body_;
    std::optional<URLResponse> head_;  // the response head being read
    std::size_t bodySize_ = 0;         // bytes since the last response head
    std::size_t maximumBodySize_ = 0;  // the request's bound on them
    bool tooLarge_ = false;
    std::array<char, CURL_ERROR_SIZE> message_{};
};

}  // namespace platform
