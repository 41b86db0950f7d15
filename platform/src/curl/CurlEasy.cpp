/*
 * Turns a URLRequest into a configured libcurl easy handle and turns libcurl's callbacks back into
 * response heads and body bytes for a sink. make() obtains a handle and runs configure(), which
 * sets the general options, then the method, then the headers; a failing step gives no object.
 * While the transfer runs, onHeader feeds headerLine(), which gathers one head in head_ until its
 * blank line, and onBody feeds bodyBytes(), which counts against the size limit. libcurl holds
 * pointers into this object, so it must outlive the transfer.
 */
#include "CurlEasy.h"

#include "CookieStore.h"
#include "CurlGlobal.h"
#include "SpareCurlHandle.h"
#include "platform/net/HostPacing.h"
#include "platform/net/URLLimits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

constexpr const char* kProtocols = "http,https";
// Loopback and every *.localhost name: never through a proxy, whatever the environment says.
constexpr const char* kLoopbackHosts = "localhost,127.0.0.0/8,::1";
constexpr double kDefaultTimeoutSeconds = 60.0;
constexpr double kLongestTimeoutMilliseconds = 2147483647.0;

// The parameter is unsigned because std::isalnum is undefined for negative char values.
bool isTokenCharacter(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) !=
                                  std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

// A line break in a header value would begin another header line, and a NUL would cut the text
// short where it is passed on as a C string.
bool breaksLine(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

std::string noProxyList() {
    std::string list = kLoopbackHosts;
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return list + "," + value;
    }
    return list;
}

// Zero, negative and NaN intervals all fail the comparison and take the default. Rounding up
// matters because libcurl reads 0 as no limit: 0.0004 s becomes 1 ms, not 0. The cap keeps the
// value within a 32-bit long.
long timeoutMilliseconds(double seconds) {
    if (!(seconds > 0.0)) seconds = kDefaultTimeoutSeconds;
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), kLongestTimeoutMilliseconds));
}

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

constexpr long kOverloaded = 503;

// A Retry-After of whole seconds, the form the sites send, holds the host off for every load.
void holdOffFor(const std::string& host, const std::optional<std::string>& retryAfter) {
    // Six digits at most, so the longest hold is 999999 seconds. With the digit check below,
    // std::stod cannot throw; a Retry-After given as a date is ignored.
    if (!retryAfter || retryAfter->empty() || retryAfter->size() > 6) return;
    if (retryAfter->find_first_not_of("0123456789") != std::string::npos) return;
    HostPacing::holdOff(host, std::stod(*retryAfter));
}

}  // namespace

CurlEasy::CurlEasy(Sink& sink) : sink_(sink) {}

// The handle goes first: giving it back resets it or cleans it up, so it no longer refers to the
// header list when that is freed.
CurlEasy::~CurlEasy() {
    SpareCurlHandle::giveBack(handle_);
    curl_slist_free_all(headers_);
}

std::unique_ptr<CurlEasy> CurlEasy::make(const URLRequest& request, Sink& sink) {
    initializeCurl();
    std::unique_ptr<CurlEasy> easy(new CurlEasy(sink));
    // Once on, a handle's cookie engine stays on: a load without cookies needs a new handle.
    easy->handle_ = request.HTTPShouldHandleCookies ? SpareCurlHandle::take() : curl_easy_init();
    // On failure the destructor of easy still returns the handle and frees the headers gathered so
    // far.
    if (!easy->handle_ || !easy->configure(request)) return nullptr;
    return easy;
}

bool CurlEasy::configure(const URLRequest& request) {
    CURL* h = handle_;
    // A request can lower the general limit but not raise it.
    maximumBodySize_ = std::min(request.maximumBodySize, URLMaximumBodySize);
    host_ = request.url.host();
    // The redirect protocols are set as well, so that a redirect cannot lead to another scheme.
    // libcurl copies string options, which is why temporaries will do here and for the proxy list.
    bool ok = curl_easy_setopt(h, CURLOPT_URL, request.url.absoluteString().c_str()) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK;
    if (!ok) return false;
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process and
    // not just this thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message_.data());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, URLMaximumRedirects);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request.timeoutInterval));
    // This lets libcurl refuse a body whose announced length is too large; bodyBytes() counts the
    // decoded bytes that really arrive.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximumBodySize_));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host; the option above checks only the chain of
    // issuers.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // OpenSSL's own variable for another certificate bundle than the system's.
    if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle && *bundle) curl_easy_setopt(h, CURLOPT_CAINFO, bundle);
    curl_easy_setopt(h, CURLOPT_NOPROXY, noProxyList().c_str());
    // Brotli costs servers far more time than it saves on pages of this size.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Quillo");
    curl_easy_setopt(h, CURLOPT_SHARE, CookieStore::share());
    // An empty file name turns the cookie engine on without reading any file.
    if (request.HTTPShouldHandleCookies) curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    return configureMethod(request) && configureHeaders(request);
}

bool CurlEasy::configureMethod(const URLRequest& request) {
    const std::string& method = request.method;
    if (!isToken(method)) return false;
    if (method == "GET") return curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    if (method == "HEAD") return curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L) == CURLE_OK;
    // POST needs no custom name, since setting CURLOPT_POSTFIELDS below already makes the request
    // a POST. For other methods, such as PUT, the name replaces the verb while the body is still
    // sent the same way.
    if (method != "POST" && curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, method.c_str()) != CURLE_OK) {
        return false;
    }
    if (method != "POST" && request.body.empty()) return true;
    // libcurl does not copy CURLOPT_POSTFIELDS, so the bytes are kept in this object until the
    // transfer is over. The explicit size lets a body contain NULs, and an empty POST still sends
    // a length of 0.
    body_ = request.body;
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    return curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, body_.data()) == CURLE_OK;
}

bool CurlEasy::configureHeaders(const URLRequest& request) {
    // No "Expect: 100-continue" wait before a large body.
    headers_ = curl_slist_append(headers_, "Expect:");
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name) || breaksLine(value)) return false;
        // libcurl sends "Name;" as a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure the old list is left intact and still owned by headers_, so the destructor
        // can free it.
        curl_slist* longer = curl_slist_append(headers_, line.c_str());
        if (!longer) return false;
        headers_ = longer;
    }
    return headers_ && curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_) == CURLE_OK;
}

// A body stopped by bodyBytes() reaches here as a plain write error, so tooLarge_ is what tells
// the real cause. Otherwise libcurl's detailed message is preferred, and the generic text for the
// code is used when that buffer is empty.
URLError CurlEasy::error(CURLcode code) const {
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        return {code, "response body larger than " + std::to_string(maximumBodySize_) + " bytes"};
    }
    std::string message = message_[0] ? message_.data() : curl_easy_strerror(code);
    return {code, std::move(message)};
}

// A status line opens a new head, field lines add to it, and the blank line closes it and sends it
// on. With redirects this happens once per response.
void CurlEasy::headerLine(std::string_view line) {
    line = withoutLineEnd(line);
    if (line.starts_with("HTTP/")) {
        head_.emplace();
        return;
    }
    if (!head_) return;  // trailers after a chunked body
    if (!line.empty()) {
        auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            head_->headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        }
        return;
    }
    long status = 0;
    char* url = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &url);
    URLResponse response = std::move(*head_);
    // Cleared before the interim check, so after a 100 the next status line starts afresh, and
    // lines after the final head count as trailers.
    head_.reset();
    if (status >= 100 && status < 200) return;  // an interim answer; the real one follows
    response.statusCode = status;
    response.url = url ? url : "";
    if (status == kOverloaded) holdOffFor(host_, response.header("Retry-After"));
    // Each response has the full limit to itself; the body of a redirect does not count against
    // the next one.
    bodySize_ = 0;
    sink_.receiveResponse(std::move(response));
}

// The chunk that crosses the limit is not passed on: with a limit of 10, chunks of 6 and 5 bytes
// deliver only the first.
bool CurlEasy::bodyBytes(std::string_view bytes) {
    bodySize_ += bytes.size();
    if (bodySize_ > maximumBodySize_) {
        tooLarge_ = true;
        return false;
    }
    sink_.receiveData(bytes);
    return true;
}

size_t CurlEasy::onHeader(char* data, size_t size, size_t count, void* self) {
    static_cast<CurlEasy*>(self)->headerLine(std::string_view(data, size * count));
    return size * count;
}

size_t CurlEasy::onBody(char* data, size_t size, size_t count, void* self) {
    bool kept = static_cast<CurlEasy*>(self)->bodyBytes(std::string_view(data, size * count));
    // Returning fewer bytes than were offered makes libcurl end the transfer with a write error.
    return kept ? size * count : 0;
}

}  // namespace platform
