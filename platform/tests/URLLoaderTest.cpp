/*
 * Runs URLLoader and URLConnection against an HTTP server on the loopback interface, whose routes
 * answer properly, stall, redirect or break off. Many tests send the same request down two paths:
 * a connection that reports to a RecordingDelegate while the run loop turns, and a blocking
 * synchronous load. Cookies, the outcome observer, the blocking deadline and the proxy variables
 * are shared by the whole process, so tests use separate host names or put the state back when
 * done. Routes are registered before the server starts.
 */
#include "LoopbackServer.h"
#include "RecordingDelegate.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLimits.h"
#include "platform/net/URLLoader.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testing::LoopbackServer;
using testing::RecordingDelegate;
using namespace std::chrono_literals;

// The text must parse, as the result is dereferenced unchecked. The timeout is in seconds.
URLRequest requestFor(const std::string& text, double timeout = 60.0) {
    return URLRequest(*URL::parse(text), URLRequest::CachePolicy::useProtocolCachePolicy, timeout);
}

TEST(URLLoaderCanHandleTest, OnlyValidHttpAndHttpsURLsWithAHost) {
    struct Row {
        const char* text;
        bool handled;
    };
    // The scheme is matched without regard to case, and a bare IPv4 or bracketed IPv6 address
    // counts as a host. Other schemes, a missing host and spaces are turned away.
    const Row rows[] = {
        {"http://www.qianqianlrc.com/lrc.php?id=1", true},
        {"https://music.yueku.com/top.html",        true},
        {"HTTP://MUSIC.YUEKU.COM/",                 true},
        {"http://127.0.0.1:8080/",                  true},
        {"http://[::1]:8080/",                      true},
        {"ftp://music.yueku.com/a.mp3",             false},
        {"file:///etc/passwd",                      false},
        {"http:///etc/passwd",                      false},
        {"http:/music.yueku.com",                   false},
        {"http://",                                 false},
        {"garbage",                                 false},
        {"",                                        false},
        {"http://music yueku.com/",                 false},
        {" http://music.yueku.com/",                false},
        {"javascript:alert(1)",                     false},
    };
    for (const Row& row : rows) {
        auto url = URL::parse(row.text);
        // A text may be refused by URL::parse or by canHandleRequest; the table does not say
        // which, only that no request comes of it.
        bool handled = url && URLLoader::canHandleRequest(URLRequest(*url));
        EXPECT_EQ(handled, row.handled) << '"' << row.text << '"';
    }
}

// Routes that must end a load as a failure, whichever way it is read.
class URLLoaderFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = site_.server();
        // Holds the answer back until TearDown releases it or 30 s have passed, so a client with a
        // shorter limit gives up first.
        routes.Get("/silent", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(releaseMutex_);
            released_.wait_for(lock, 30s, [this] { return release_; });
            response.set_content("too late", "text/plain");
        });
        routes.Get("/huge-sized", [](const httplib::Request&, httplib::Response& response) {
            // The length is announced up front, one byte over the cap, so the loader can refuse
            // the body before reading it.
            response.set_content_provider(URLMaximumBodySize + 1, "application/octet-stream", streamZeros);
        });
        routes.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& response) {
            // A chunked body announces no length, so the excess shows only by counting the bytes
            // as they arrive.
            response.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far. The body ends once it reaches the
                // cap plus one, the smallest size that is too large.
                if (offset > URLMaximumBodySize) {
                    sink.done();
                    return true;
                }
                return streamZeros(offset, URLMaximumBodySize + 1 - offset, sink);
            });
        });
        routes.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        routes.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        routes.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& response) {
            // The redirect points at this server's own open port, so the load has to fail over the
            // scheme and not over a refused connection.
            response.set_redirect("ftp://127.0.0.1:" + std::to_string(site_.port()) + "/x");
        });
        routes.Get("/cut-sized", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                // The temporary string lives until the end of the whole statement, so its data
                // stays valid while write uses it.
                sink.write(std::string(100, 'a').data(), 100);
                return false;  // closes the connection 900 bytes short
            });
        });
        routes.Get("/cut-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                sink.write("partial", 7);
                return false;  // closes the connection without the last chunk
            });
        });
        site_.start();
    }

    void TearDown() override {
        {
            // The flag is changed under the mutex the handler waits with, so a handler that has
            // just tested it cannot go to sleep and miss the wake-up. Without the release it would
            // wait out its 30 s.
            std::lock_guard lock(releaseMutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    // Writes at most 1 MiB of zeros per call from one shared block. The server calls again with a
    // larger offset until the whole length is sent, so the body is never held in memory in one
    // piece.
    static bool streamZeros(size_t offset, size_t length, httplib::DataSink& sink) {
        static const std::string zeros(1 << 20, '\0');
        return sink.write(zeros.data(), std::min(length, zeros.size()));
    }

    LoopbackServer site_;
    std::mutex releaseMutex_;
    std::condition_variable released_;
    bool release_ = false;
};

TEST_F(URLLoaderFailureTest, FaultsEndTheLoadAsAFailureOnBothPaths) {
    struct Row {
        const char* name;
        std::string url;
        double timeout;
    };
    // Nothing listens on this port, so connecting to it is refused at once.
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
    const Row rows[] = {
        {"refused connection",         closed,                       60},
        {"no answer within 1 s",       site_.url("/silent"),         1},
        {"body over the cap, sized",   site_.url("/huge-sized"),     60},
        {"body over the cap, chunked", site_.url("/huge-chunked"),   60},
        {"redirect loop",              site_.url("/loop"),           60},
        {"redirect to file:",          site_.url("/to-file"),        60},
        {"redirect to ftp:",           site_.url("/to-ftp"),         60},
        {"closed mid-body",            site_.url("/cut-sized"),      60},
        {"truncated chunked body",     site_.url("/cut-chunked"),    60},
    };
    // Both ways of loading have the same shape, a request in and an optional body out, so each row
    // can run through either.
    const std::pair<const char*, std::function<std::optional<std::string>(const URLRequest&)>> paths[] = {
        {"connection", RecordingDelegate::load},
        {"synchronous", URLLoader::sendSynchronousRequest},
    };
    for (const Row& row : rows) {
        for (const auto& [pathName, load] : paths) {
            SCOPED_TRACE(std::string(row.name) + " via " + pathName);
            EXPECT_EQ(load(requestFor(row.url, row.timeout)), std::nullopt);
        }
    }
    // Both paths have asked for the looping page by now. Each may send the first request and then
    // follow at most URLMaximumRedirects redirects, hence the one added and the factor of two.
    EXPECT_LE(site_.requestCount("/loop"), 2 * (URLMaximumRedirects + 1));
}

// The outcome observer hears of every load's end on both paths, whether a response came or not:
// a 404 is a response, a refused connection or a body cut short is none.
TEST_F(URLLoaderFailureTest, EveryLoadTellsItsOutcome) {
    struct Row {
        const char* name;
        std::string url;
        bool failed;
    };
    const Row rows[] = {
        {"refused connection", "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", true},
        {"closed mid-body",    site_.url("/cut-sized"),  true},
        {"not found",          site_.url("/no-such-page"), false},
    };
    const std::pair<bool, std::function<std::optional<std::string>(const URLRequest&)>> paths[] = {
        {false, RecordingDelegate::load},
        {true, URLLoader::sendSynchronousRequest},
    };
    for (const Row& row : rows) {
        for (const auto& [blocking, load] : paths) {
            SCOPED_TRACE(std::string(row.name) + (blocking ? " via a blocking load" : " via a connection"));
            std::mutex mutex;
            std::vector<std::pair<bool, std::optional<std::string>>> outcomes;
            // The observer is called for loads on either path. It checks the URL and keeps whether
            // the load was blocking, and the failure if there was one; the lock keeps calls from
            // different threads from touching the list together.
            URLLoader::setOutcomeObserver([&](const URLLoader::Outcome& outcome) {
                std::lock_guard lock(mutex);
                EXPECT_EQ(outcome.url.absoluteString(), row.url);
                outcomes.emplace_back(outcome.blocking, outcome.failure);
            });
            load(requestFor(row.url, 60));
            // The observer refers to the mutex and the list of this round, so it has to be removed
            // before they go out of scope.
            URLLoader::setOutcomeObserver(nullptr);
            // One load must give exactly one outcome. The check is fatal because the lines below
            // index the first entry.
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0].first, blocking);
            EXPECT_EQ(outcomes[0].second.has_value(), row.failed) << outcomes[0].second.value_or("");
            if (row.failed) {
                EXPECT_FALSE(outcomes[0].second->empty());
            }
        }
    }
}

TEST_F(URLLoaderFailureTest, FailureEventSaysWhy) {
    struct Row {
        std::string url;
        double timeout;
        CURLcode code;
        // A piece of text the error's message must contain.
        const char* message;
    };
    // The two oversized bodies fail differently. An announced length is refused as
    // CURLE_FILESIZE_EXCEEDED, while a chunked body is stopped in mid-transfer, which libcurl
    // reports as a write error. Both messages must still speak of the size.
    const Row rows[] = {
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", 60, CURLE_COULDNT_CONNECT, ""},
        {site_.url("/silent"),       1,  CURLE_OPERATION_TIMEDOUT,    ""},
        {site_.url("/huge-sized"),   60, CURLE_FILESIZE_EXCEEDED,     "larger than"},
        {site_.url("/huge-chunked"), 60, CURLE_WRITE_ERROR,           "larger than"},
        {site_.url("/loop"),         60, CURLE_TOO_MANY_REDIRECTS,    ""},
        {site_.url("/to-file"),      60, CURLE_UNSUPPORTED_PROTOCOL,  ""},
        {site_.url("/to-ftp"),       60, CURLE_UNSUPPORTED_PROTOCOL,  ""},
        {site_.url("/cut-sized"),    60, CURLE_PARTIAL_FILE,          ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        RecordingDelegate delegate;
        auto connection = URLConnection::connectionWithRequest(requestFor(row.url, row.timeout), delegate);
        // The connection reports to its delegate while this thread's run loop turns. The limit of
        // one minute keeps a load that never ends from hanging the test.
        RunLoop::current()->runUntil([&] { return delegate.ended(); }, std::chrono::steady_clock::now() + 1min);
        ASSERT_TRUE(delegate.error());
        EXPECT_EQ(delegate.error()->code, row.code) << delegate.error()->message;
        EXPECT_NE(delegate.error()->message.find(row.message), std::string::npos) << delegate.error()->message;
        // Part of a body may have been delivered before the failure, but never more than the cap.
        EXPECT_LE(delegate.body().size(), URLMaximumBodySize);
    }
}

// Sets the process-wide deadline of blocking loads for one test, and takes it away after.
class LoadDeadline {
public:
    explicit LoadDeadline(std::chrono::steady_clock::time_point deadline) { URLLoader::setDeadline(deadline); }
    ~LoadDeadline() { URLLoader::setDeadline(std::nullopt); }
    // Copying is ruled out because the destructor of a copy would take the deadline away while the
    // original still stands for it.
    LoadDeadline(const LoadDeadline&) = delete;
    LoadDeadline& operator=(const LoadDeadline&) = delete;
};

// Without the deadline the silent route would answer "too late" after its 30 s. The load ends
// once the deadline has passed by the steady clock, which the host's lookups compare with, and
// says why: one that ended a moment before it would be taken for a site that failed.
TEST_F(URLLoaderFailureTest, TheDeadlineEndsABlockingLoadBeforeItsOwnTimeout) {
    std::vector<std::string> failures;
    URLLoader::setOutcomeObserver([&failures](const URLLoader::Outcome& outcome) {
        failures.push_back(outcome.failure.value_or(""));
    });
    // Whatever the request's own timeout, 60 s or 0, the load has to end by the deadline set 300
    // ms ahead.
    for (const double timeout : {60.0, 0.0}) {
        SCOPED_TRACE(timeout);
        const auto at = std::chrono::steady_clock::now() + 300ms;
        // Lives for one round only, so the deadline is cleared before the next round sets its own.
        const LoadDeadline deadline(at);
        EXPECT_EQ(URLLoader::stringWithContentsOfURL(requestFor(site_.url("/silent"), timeout)), std::nullopt);
        EXPECT_GT(std::chrono::steady_clock::now(), at);
    }
    URLLoader::setOutcomeObserver(nullptr);
    // One entry per timeout, in order: each load ended once, and for the deadline rather than for
    // a timeout of its own.
    EXPECT_EQ(failures, (std::vector<std::string>{"the time limit had passed", "the time limit had passed"}));
}

// Routes that answer properly, for what a load hands back: cookies, raw bytes, decoded text and
// the end of a redirect.
class URLLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = site_.server();
        // The last part of the path becomes the cookie's name. Path=/ is needed because a cookie
        // without it would default to the path /cookie/set and not be sent to /cookie/echo.
        routes.Get("/cookie/set/(\\w+)", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("Set-Cookie", std::string(request.matches[1]) + "=ginger; Path=/");
            response.set_content("set", "text/plain");
        });
        // Answers with the Cookie header as it was received, so the body shows what the client
        // sent.
        routes.Get("/cookie/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Cookie"), "text/plain");
        });
        routes.Get("/bytes", [](const httplib::Request&, httplib::Response& response) {
            // The length of 11 is given because the bytes include zeros, at which a plain C string
            // would end.
            response.set_content(std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), "image/png");
        });
        // The query chooses both the body and its content type, so one route serves all the
        // decoding and size cases.
        routes.Get("/text", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_param_value("body"), request.get_param_value("type"));
        });
        // The redirect has a body and a charset of its own. If either leaked into the result, the
        // caller would not get the plain "final" of the target page.
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.status = 301;
            response.set_content("<p>moved</p>", "text/html; charset=utf-16");
            response.set_header("Location", "/text?body=final&type=text/plain");
        });
        site_.start();
    }

    LoopbackServer site_;
};

// Runs a blocking load on a fresh thread and waits for it. The join makes it valid to capture by
// reference and to read the body afterwards.
std::optional<std::string> onOtherThread(const URLRequest& request) {
    std::optional<std::string> body;
    std::thread([&] { body = URLLoader::sendSynchronousRequest(request); }).join();
    return body;
}

TEST_F(URLLoaderTest, CookiesSetByOneLoadAreSentByLaterOnesOnEveryThread) {
    using Load = std::optional<std::string> (*)(const URLRequest&);
    struct Row {
        const char* cookie;
        Load setter;
        Load reader;
    };
    // The cookie's name tells who sets it and who reads it: conn2thread, for one, is set through a
    // connection and read by a blocking load on another thread.
    const Row rows[] = {
        {"conn2conn", RecordingDelegate::load, RecordingDelegate::load},
        {"conn2thread", RecordingDelegate::load, onOtherThread},
        {"thread2conn", onOtherThread, RecordingDelegate::load},
        {"sync2sync", URLLoader::sendSynchronousRequest, URLLoader::sendSynchronousRequest},
    };
    // One host per row, so that each reader sees only its own row's cookie.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cookie);
        // For the first row this is conn2conn.localhost, which reaches the same loopback server
        // under a host name of its own.
        std::string host = std::string(row.cookie) + ".localhost";
        ASSERT_EQ(row.setter(requestFor(site_.urlOnHost(host, "/cookie/set/") + row.cookie)), "set");
        EXPECT_EQ(row.reader(requestFor(site_.urlOnHost(host, "/cookie/echo"))), std::string(row.cookie) + "=ginger");
    }
}

TEST_F(URLLoaderTest, RequestsThatDoNotHandleCookiesNeitherSendNorStoreThem) {
    URLRequest set = requestFor(site_.urlOnHost("plain.localhost", "/cookie/set/ignored"));
    // This half covers storing: the answer carries a Set-Cookie header, yet a later load that does
    // handle cookies must have none to send.
    set.HTTPShouldHandleCookies = false;
    ASSERT_EQ(URLLoader::sendSynchronousRequest(set), "set");
    EXPECT_EQ(URLLoader::sendSynchronousRequest(requestFor(site_.urlOnHost("plain.localhost", "/cookie/echo"))), "");

    ASSERT_EQ(URLLoader::sendSynchronousRequest(requestFor(site_.urlOnHost("plain.localhost", "/cookie/set/kept"))),
              "set");
    URLRequest echo = requestFor(site_.urlOnHost("plain.localhost", "/cookie/echo"));
    // This half covers sending: the cookie has just been stored by an ordinary load for the same
    // host, so an empty echo shows that it was held back and not merely absent.
    echo.HTTPShouldHandleCookies = false;
    EXPECT_EQ(URLLoader::sendSynchronousRequest(echo), "");
}

TEST_F(URLLoaderTest, DataComesBackByteForByte) {
    // The bytes hold zeros, a CR LF pair and values that are not valid UTF-8, so ending at a zero,
    // converting line ends or decoding would all show.
    EXPECT_EQ(URLLoader::dataWithContentsOfURL(*URL::parse(site_.url("/bytes"))),
              std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11));
}

TEST_F(URLLoaderTest, SynchronousLoadGivesOnlyTheFinalBodyOfARedirect) {
    EXPECT_EQ(URLLoader::sendSynchronousRequest(requestFor(site_.url("/moved"))), "final");
    EXPECT_EQ(URLLoader::stringWithContentsOfURL(*URL::parse(site_.url("/moved"))), "final");
}

TEST_F(URLLoaderTest, StringsAreDecodedByCharsetThenUTF8ThenLatin1) {
    struct Row {
        const char* name;
        // Already escaped, so that bytes which are not valid UTF-8 can travel in the URL.
        std::string bytes;  // percent-escaped into the query
        const char* type;
        std::optional<std::string> text;
    };
    // The byte E9 is é in Latin-1 but incomplete as UTF-8. With no charset or an unknown one,
    // decoding tries UTF-8, fails and falls back to Latin-1. Where the server names UTF-8 itself
    // there is no fallback, and the result is none. An empty body gives an empty string, which is
    // not the same as none.
    const Row rows[] = {
        {"gb18030 named",           "%C7%A7%C7%A7", "text/html; charset=GB18030",   "千千"},
        {"gbk named, quoted",       "%C7%A7",       "text/html; charset=\"gbk\"",   "千"},
        {"latin-1 named",           "caf%E9",       "text/plain;charset=iso-8859-1", "café"},
        {"utf-8 named",             "%E5%8D%83",    "text/plain; charset=UTF-8",    "千"},
        {"no charset, utf-8",       "%E5%8D%83",    "text/plain",                   "千"},
        {"no charset, not utf-8",   "caf%E9",       "text/plain",                   "café"},
        {"unknown charset",         "caf%E9",       "text/plain; charset=klingon",  "café"},
        {"invalid for named utf-8", "caf%E9",       "text/plain; charset=utf-8",    std::nullopt},
        {"empty body",              "",             "text/plain",                   ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The content type holds spaces, semicolons, equals signs and quotes, so it is escaped
        // here; the body's bytes come escaped from the table.
        std::string url = site_.url("/text?body=" + row.bytes + "&type=" +
                                    httplib::detail::encode_query_param(row.type));
        EXPECT_EQ(URLLoader::stringWithContentsOfURL(*URL::parse(url)), row.text);
    }
}

TEST_F(URLLoaderTest, APassedDeadlineFailsEveryBlockingLoadWithoutSendingIt) {
    // Already passed when it is set, so a load has no time left from the start.
    const LoadDeadline deadline(std::chrono::steady_clock::now() - 1ms);
    const auto url = *URL::parse(site_.url("/bytes"));
    EXPECT_EQ(URLLoader::dataWithContentsOfURL(url), std::nullopt);
    EXPECT_EQ(URLLoader::stringWithContentsOfURL(url), std::nullopt);
    // The deadline was set on this thread, and a load on another one is bound by it too.
    EXPECT_EQ(onOtherThread(URLRequest(url)), std::nullopt);
    // The failures alone would not show that nothing was sent; the server's own count does.
    EXPECT_EQ(site_.requestCount("/bytes"), 0);
    // With the deadline gone the same URL loads, so the failures above came from the deadline and
    // not from the route.
    URLLoader::setDeadline(std::nullopt);
    EXPECT_TRUE(URLLoader::dataWithContentsOfURL(url));
}

TEST_F(URLLoaderTest, ABodyLongerThanTheRequestAllowsFailsTheLoad) {
    struct Row {
        size_t body;
        size_t allowed;
        bool loaded;
    };
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999. A limit of 0 is
    // a real limit and does not mean unlimited: the empty body loads and a single byte fails.
    const Row rows[] = {
        {1000, 1000, true},
        {1000, 999, false},
        {0, 0, true},
        {1, 0, false},
    };
    const std::pair<const char*, std::function<std::optional<std::string>(const URLRequest&)>> paths[] = {
        {"connection", RecordingDelegate::load},
        {"synchronous", URLLoader::sendSynchronousRequest},
    };
    for (const Row& row : rows) {
        URLRequest request = requestFor(site_.url("/text?type=text/plain&body=" + std::string(row.body, 'a')));
        request.maximumBodySize = row.allowed;
        for (const auto& [pathName, load] : paths) {
            SCOPED_TRACE(std::to_string(row.body) + " bytes, " + std::to_string(row.allowed) + " allowed, via " + pathName);
            // Only whether a value came back is compared, since an empty body that loaded is a
            // value too.
            EXPECT_EQ(load(request).has_value(), row.loaded);
        }
    }
}

// A refused connection has to give none from both helpers, not an empty string or empty data that
// could pass for an empty page.
TEST_F(URLLoaderTest, StringOfAFailedLoadIsNone) {
    auto closed = URL::parse("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/");
    EXPECT_EQ(URLLoader::stringWithContentsOfURL(*closed), std::nullopt);
    EXPECT_EQ(URLLoader::dataWithContentsOfURL(*closed), std::nullopt);
}

TEST(URLLoaderTLSTest, UntrustedCertificateFailsTheLoad) {
    // Serves over TLS with a certificate the loader has no reason to trust, so each load has to
    // fail during the handshake.
    LoopbackServer site(LoopbackServer::Transport::https);
    site.server().Get("/secret", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    site.start();
    // The server itself works: a client that does not verify reads the page.
    httplib::SSLClient careless("127.0.0.1", site.port());
    careless.enable_server_certificate_verification(false);
    auto answer = careless.Get("/secret");
    // Shows that the route answers over TLS, so the failures below can be put down to the
    // certificate check.
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->body, "secret");

    // Neither the address nor the name localhost may be excused from the check for being loopback.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        URLRequest request = requestFor(site.urlOnHost(host, "/secret"));
        EXPECT_EQ(URLLoader::sendSynchronousRequest(request), std::nullopt);
        RecordingDelegate delegate;
        auto connection = URLConnection::connectionWithRequest(request, delegate);
        RunLoop::current()->runUntil([&] { return delegate.ended(); }, std::chrono::steady_clock::now() + 1min);
        ASSERT_TRUE(delegate.error());
        // The exact code matters: a refused connection or a timeout would also fail the load
        // without showing that the certificate was checked.
        EXPECT_EQ(delegate.error()->code, CURLE_PEER_FAILED_VERIFICATION) << delegate.error()->message;
        EXPECT_EQ(delegate.body(), "");
    }
}

// A proxy from the environment that does not exist: loopback loads must not try it.
class URLLoaderProxyTest : public URLLoaderTest {
protected:
    void SetUp() override {
        // The base class registers the routes and starts the server before the proxy variables are
        // set.
        URLLoaderTest::SetUp();
        std::string proxy = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
        // Nothing listens on the proxy's port, so a load that went through it would fail. libcurl
        // reads http_proxy in lower case only.
        setenv("http_proxy", proxy.c_str(), 1);
        setenv("HTTPS_PROXY", proxy.c_str(), 1);
        // An exemption list already in the environment could send loopback hosts direct by itself,
        // and the test would then pass without the loader's doing.
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the dead proxy is taken out again
        // before later tests load anything.
        unsetenv("http_proxy");
        unsetenv("HTTPS_PROXY");
    }
};

TEST_F(URLLoaderProxyTest, LoopbackAndLocalhostNamesGoDirect) {
    // Besides the address and localhost itself, names below .localhost must go direct as well, at
    // any depth.
    for (const char* host : {"127.0.0.1", "localhost", "music.localhost", "www.qianqian.localhost"}) {
        SCOPED_TRACE(host);
        // The body can only come from the server itself, so receiving it shows that the proxy was
        // not used. The connection path is checked the same way below.
        EXPECT_EQ(URLLoader::sendSynchronousRequest(requestFor(site_.urlOnHost(host, "/text?body=direct&type=text/plain"))),
                  "direct");
        EXPECT_EQ(RecordingDelegate::load(requestFor(site_.urlOnHost(host, "/text?body=direct&type=text/plain"))),
                  "direct");
    }
}

}  // namespace
}  // namespace platform
