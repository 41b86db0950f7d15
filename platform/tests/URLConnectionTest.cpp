/*
 * Runs URL loads against a local HTTP server and checks which events reach the delegate, in what
 * order and on which thread. Creating a connection only sets the load up; its events are delivered
 * while the creating thread runs its loop, so the tests alternate between creating, running the
 * loop and looking at what the delegate recorded. The connection object controls the load, and
 * cancelling or dropping it must silence the delegate at once. To show that an event does not
 * come, the tests run a second load to its end and then find the first delegate unchanged.
 */
#include "LoopbackServer.h"
#include "RecordingDelegate.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

using testing::LoopbackServer;
using testing::RecordingDelegate;
using Kind = RecordingDelegate::Kind;
using namespace std::chrono_literals;

// The text must parse as a URL, because the result is dereferenced without a check.
URLRequest requestFor(const std::string& text) { return URLRequest(*URL::parse(text)); }

// Runs the loop of the calling thread, so it must be called on the thread that created the
// connection. It gives false if the load has not ended within a minute.
bool runUntilEnded(const RecordingDelegate& delegate) {
    return RunLoop::current()->runUntil([&] { return delegate.ended(); }, std::chrono::steady_clock::now() + 1min);
}

class URLConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = site_.server();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Reply", "yes");
            response.set_content("hello", "text/plain");
        });
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Puts the parts in a fixed order, method|X-Token|Content-Type|body, so one string
            // comparison shows whether each arrived.
            response.set_content(request.method + "|" + request.get_header_value("X-Token") + "|" +
                                     request.get_header_value("Content-Type") + "|" + request.body,
                                 "text/plain");
        });
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/final");
            // The redirect has a body of its own, so the test can tell whether it wrongly gets
            // through to the delegate.
            response.set_content("the old page", "text/plain");
        });
        routes.Get("/final", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("the final page", "text/plain");
        });
        routes.Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("page for " + std::string(request.matches[1]), "text/html");
        });
        // Ten pieces a tenth of a second apart: a load that is surely still running.
        routes.Get("/drip", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far and each call sends one, so the
                // eleventh call sees 10 and ends the body after about a second.
                if (offset >= 10) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(100ms);
                // Passes on a failed write, which makes the server give up the response once the
                // client has gone.
                return sink.write("x", 1);
            });
        });
        // Started last, so that no request can arrive before its route exists.
        site_.start();
    }

    // Runs this thread's loop through a whole load of the path with a delegate of its own, for
    // events that must not come: those of a load started before it would have come by then.
    void runThroughALoadOf(const std::string& path) {
        // Declared before the connection, so it is destroyed after it and the connection never
        // holds a delegate that is gone.
        RecordingDelegate witness;
        auto connection = URLConnection::connectionWithRequest(requestFor(site_.url(path)), witness);
        ASSERT_TRUE(connection);
        ASSERT_TRUE(runUntilEnded(witness));
    }

    // Each test gets a fresh fixture and so a fresh server, which lets the request counts start
    // from zero.
    LoopbackServer site_;
};

TEST_F(URLConnectionTest, GetDeliversResponseThenBodyThenFinish) {
    RecordingDelegate delegate;
    auto connection = URLConnection::connectionWithRequest(requestFor(site_.url("/hello")), delegate);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(runUntilEnded(delegate));

    EXPECT_EQ(delegate.kinds(), (std::vector{Kind::response, Kind::data, Kind::finish}));
    EXPECT_EQ(delegate.body(), "hello");
    ASSERT_TRUE(delegate.lastResponse());
    EXPECT_EQ(delegate.lastResponse()->statusCode, 200);
    // The server sent "X-Reply"; asking for it in lower case shows that header names are looked up
    // without regard to case.
    EXPECT_EQ(delegate.lastResponse()->header("x-reply"), "yes");
    EXPECT_EQ(delegate.lastResponse()->url, site_.url("/hello"));
}

TEST_F(URLConnectionTest, PostSendsMethodBodyAndHeaders) {
    URLRequest request = requestFor(site_.url("/echo"));
    request.method = "POST";
    request.body = "title=%E4%B8%80&artist=b";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Token", "t1"}};

    RecordingDelegate delegate;
    auto connection = URLConnection::connectionWithRequest(request, delegate);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(runUntilEnded(delegate));

    // The percent escapes come back as written: the body is sent byte for byte, neither decoded
    // nor encoded again.
    EXPECT_EQ(delegate.body(), "POST|t1|application/x-www-form-urlencoded|title=%E4%B8%80&artist=b");
}

TEST_F(URLConnectionTest, RequestsThatCannotBeSentGiveNoConnection) {
    RecordingDelegate delegate;
    URLRequest badMethod = requestFor(site_.url("/echo"));
    // Written into the request line as it stands, this would end the line early and put a request
    // line of the caller's making on the wire. The header value below would add a header in the
    // same way.
    badMethod.method = "POST /other HTTP/1.1\r\nX:";
    URLRequest injectedHeader = requestFor(site_.url("/echo"));
    injectedHeader.headers = {{"X-Token", "a\r\nCookie: stolen=1"}};
    for (const URLRequest& request : {requestFor("ftp://127.0.0.1/x"), requestFor("file:///etc/passwd"), badMethod,
                                      injectedHeader}) {
        SCOPED_TRACE(request.url.absoluteString() + " " + request.method);
        // A refusal is a null result at creation. No failure event follows it, as the empty event
        // list below confirms.
        EXPECT_FALSE(URLConnection::connectionWithRequest(request, delegate));
    }
    runThroughALoadOf("/hello");
    EXPECT_TRUE(delegate.events().empty());
    EXPECT_EQ(site_.requestCount("/echo"), 0);
}

TEST_F(URLConnectionTest, RedirectGivesOneResponseEachAndOnlyTheFinalBody) {
    RecordingDelegate delegate;
    auto connection = URLConnection::connectionWithRequest(requestFor(site_.url("/moved")), delegate);
    ASSERT_TRUE(runUntilEnded(delegate));

    // The redirect's response is reported, but its body is not: the single data event belongs to
    // the final page.
    EXPECT_EQ(delegate.kinds(), (std::vector{Kind::response, Kind::response, Kind::data, Kind::finish}));
    EXPECT_EQ(delegate.events()[0].status, 302);
    EXPECT_EQ(delegate.events()[1].status, 200);
    EXPECT_EQ(delegate.body(), "the final page");
    // The response carries the address that was finally loaded, not the one requested.
    EXPECT_EQ(delegate.lastResponse()->url, site_.url("/final"));
}

// A status of 404 or 500 is still a completed load: the page comes as data and the last event is a
// finish, so a caller has to look at statusCode to notice the error.
TEST_F(URLConnectionTest, ErrorStatusBodiesAreDeliveredAsBodies) {
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        RecordingDelegate delegate;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(site_.url("/status/" + std::to_string(status))), delegate);
        ASSERT_TRUE(runUntilEnded(delegate));
        EXPECT_EQ(delegate.kinds(), (std::vector{Kind::response, Kind::data, Kind::finish}));
        EXPECT_EQ(delegate.lastResponse()->statusCode, status);
        EXPECT_EQ(delegate.body(), "page for " + std::to_string(status));
    }
}

TEST_F(URLConnectionTest, EventsComeOnlyFromTheCreatingThreadsLoopAfterCreationReturned) {
    // Set right after creation returns, so an event delivered from within the creating call, or by
    // another thread during it, would find it still false.
    std::atomic<bool> created = false;
    bool eventBeforeCreationReturned = false;
    RecordingDelegate delegate;
    delegate.afterEvent = [&](URLConnection&, Kind) { eventBeforeCreationReturned |= !created; };
    auto connection = URLConnection::connectionWithRequest(requestFor(site_.url("/hello")), delegate);
    created = true;

    // Another thread's loop, run through a load of its own, never delivers this thread's events.
    std::thread([this] { runThroughALoadOf("/final"); }).join();
    // The load had time to make progress while the other thread ran, but this thread's loop has
    // not run yet, so nothing may have been delivered.
    EXPECT_TRUE(delegate.events().empty());

    ASSERT_TRUE(runUntilEnded(delegate));
    EXPECT_FALSE(eventBeforeCreationReturned);
    for (const auto& event : delegate.events()) EXPECT_EQ(event.thread, std::this_thread::get_id());
}

TEST_F(URLConnectionTest, ConnectionCreatedInsideAnEventGetsItsEventsLater) {
    RecordingDelegate first;
    RecordingDelegate second;
    // Declared outside the handler, because a connection that went away with the handler would
    // stop its load before the first event.
    std::shared_ptr<URLConnection> secondConnection;
    bool insideFirstEvent = false;
    bool secondEventInsideFirst = false;
    second.afterEvent = [&](URLConnection&, Kind) { secondEventInsideFirst |= insideFirstEvent; };
    first.afterEvent = [&](URLConnection&, Kind kind) {
        // Reacts to the response alone, which comes once for /hello, so the second connection is
        // created only once.
        if (kind != Kind::response) return;
        // The flag is up just for the creating call. If that call delivered an event directly,
        // second.afterEvent would see the flag and record it.
        insideFirstEvent = true;
        secondConnection = URLConnection::connectionWithRequest(requestFor(site_.url("/final")), second);
        insideFirstEvent = false;
    };
    auto firstConnection = URLConnection::connectionWithRequest(requestFor(site_.url("/hello")), first);
    ASSERT_TRUE(RunLoop::current()->runUntil([&] { return first.ended() && second.ended(); },
                                             std::chrono::steady_clock::now() + 1min));
    EXPECT_FALSE(secondEventInsideFirst);
    EXPECT_EQ(first.body(), "hello");
    EXPECT_EQ(second.body(), "the final page");
}

// Where the load is stopped, and whether by cancel() or by dropping the connection. On /hello
// the later events are usually already gathered when the first is delivered; /drip is slow.
struct StopCase {
    const char* name;
    const char* path;
    std::optional<Kind> inEvent;  // none: stopped by the test between loop runs
    bool drop;
};

// Found by GoogleTest when it prints a parameter, so a failure shows the case's name instead of
// the raw bytes of the struct.
void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class URLConnectionStopTest : public URLConnectionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(URLConnectionStopTest, NoEventFollowsTheStop) {
    const StopCase& stop = GetParam();
    RecordingDelegate delegate;
    std::shared_ptr<URLConnection> connection;
    size_t eventsAtStop = 0;
    auto halt = [&] {
        // Counted before the stop, so an event sent by the cancelling itself would show as one too
        // many. The event being handled is already in the list: stopping on the response gives 1,
        // on the data of /hello 2.
        eventsAtStop = delegate.events().size();
        if (stop.drop) {
            connection.reset();
        } else {
            connection->cancel();
        }
    };
    delegate.afterEvent = [&](URLConnection&, Kind kind) {
        // Stops only once. Were a further event to come, a second halt would raise eventsAtStop
        // and hide it, or call cancel() through a pointer already reset. With no inEvent the
        // comparison is always false.
        if (stop.inEvent == kind && eventsAtStop == 0) halt();
    };
    // The handler uses this variable, which is assigned in time because events come only from a
    // running loop.
    connection = URLConnection::connectionWithRequest(requestFor(site_.url(stop.path)), delegate);
    ASSERT_TRUE(connection);
    const auto limit = std::chrono::steady_clock::now() + 1min;
    if (stop.inEvent) {
        RunLoop::current()->runUntil([&] { return eventsAtStop > 0; }, limit);
    } else {
        // Lets the load get under way, so that the stop falls between two runs of the loop and
        // outside any event.
        RunLoop::current()->runUntil([&] { return !delegate.events().empty(); }, limit);
        halt();
    }
    // The rest of the drip, were the load still going, would come before a drip started now ends.
    runThroughALoadOf("/drip");

    // Shows that the stop really took place; otherwise comparing the counts would prove nothing.
    EXPECT_GT(eventsAtStop, 0u);
    EXPECT_EQ(delegate.events().size(), eventsAtStop);
    // Stopping is silent: the delegate is not told of an end, so whoever cancels must do any
    // clearing up that would otherwise wait for the last event.
    EXPECT_FALSE(delegate.ended());
    // Null in the cases that drop the connection, so the repeated cancel applies to the others
    // only.
    if (connection) connection->cancel();  // a second cancel is harmless
}

INSTANTIATE_TEST_SUITE_P(Stops, URLConnectionStopTest,
                         ::testing::Values(StopCase{"CancelBetweenRuns", "/drip", std::nullopt, false},
                                           StopCase{"DropBetweenRuns", "/drip", std::nullopt, true},
                                           StopCase{"CancelOnResponse", "/hello", Kind::response, false},
                                           StopCase{"DropOnResponse", "/hello", Kind::response, true},
                                           StopCase{"CancelOnData", "/hello", Kind::data, false},
                                           StopCase{"DropOnData", "/drip", Kind::data, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Creating a connection does not yet contact the server. A cancel before the first loop run
// therefore leaves no trace there, which the request count of 0 shows.
TEST_F(URLConnectionTest, CancelBeforeTheLoopRunsMeansNoEventAndNoRequest) {
    RecordingDelegate delegate;
    auto connection = URLConnection::connectionWithRequest(requestFor(site_.url("/hello")), delegate);
    connection->cancel();
    runThroughALoadOf("/final");
    EXPECT_TRUE(delegate.events().empty());
    EXPECT_EQ(site_.requestCount("/hello"), 0);
}

TEST_F(URLConnectionTest, ConnectionDroppedInItsFinishEventLeavesTheLoopWorking) {
    RecordingDelegate delegate;
    std::shared_ptr<URLConnection> connection;
    delegate.afterEvent = [&](URLConnection&, Kind kind) {
        // Destroys the connection while its own last event is being delivered, so the delivering
        // code must not depend on the object once the delegate returns.
        if (kind == Kind::finish) connection.reset();
    };
    connection = URLConnection::connectionWithRequest(requestFor(site_.url("/hello")), delegate);
    ASSERT_TRUE(runUntilEnded(delegate));
    EXPECT_FALSE(connection);
    // A second complete load on the same thread shows that the loop was left in working order.
    EXPECT_EQ(RecordingDelegate::load(requestFor(site_.url("/final"))), "the final page");
}

}  // namespace
}  // namespace platform
