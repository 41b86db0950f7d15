/*
 * Fetches pages with libcurl and converts text with iconv for the tests. get and post both run
 * perform, which opens a fresh handle for each request; the GB18030 functions both run convert;
 * and searchBody joins the codec with percent-escaping to build a form body.
 */
#include "SiteClient.h"

#include <curl/curl.h>
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <memory>

namespace sample_site::testing {
namespace {

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// A null postBody makes a GET. libcurl does not copy the POST data, so the string must live until
// the transfer ends; the explicit size keeps it from stopping at a zero byte.
Fetched perform(const std::string& url, const std::string* postBody) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    Fetched fetched;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &fetched.body);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 20L);
    if (postBody) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, postBody->c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    fetched.transferred = curl_easy_perform(curl.get()) == CURLE_OK;
    // Stays 0 when no response arrived.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &fetched.status);
    return fetched;
}

std::optional<std::string> convert(std::string_view bytes, const char* to, const char* from) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string input(bytes);
    // Four output bytes for each input byte cover both directions: a two-byte UTF-8 character can
    // need four in GB18030, and ASCII stays at one.
    std::string output(input.size() * 4 + 4, '\0');
    char* in = input.data();
    char* out = output.data();
    size_t inLeft = input.size();
    size_t outLeft = output.size();
    size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // Invalid bytes and a character cut off at the end both make the whole conversion fail; no
    // partial text is returned.
    if (result == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

std::string escaped(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        // The 0x80 limit keeps a locale from counting high bytes as letters.
        if (std::isalnum(c) && c < 0x80) {
            text += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            text += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the closing zero, as in "%CD".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            text += hex;
        }
    }
    return text;
}

}  // namespace

Fetched get(const std::string& url) { return perform(url, nullptr); }

Fetched post(const std::string& url, const std::string& body) { return perform(url, &body); }

// Text that cannot be converted becomes empty, so a mistyped test string shows up as an empty key
// part.
std::string toGb18030(std::string_view utf8) { return convert(utf8, "GB18030", "UTF-8").value_or(""); }

std::optional<std::string> fromGb18030(std::string_view bytes) { return convert(bytes, "UTF-8", "GB18030"); }

std::string searchBody(std::string_view title, std::string_view artist) {
    return "SearchKey=" + escaped(toGb18030(title)) + "%20" + escaped(toGb18030(artist)) + "&R1=V1";
}

}  // namespace sample_site::testing
