/*
 * Runs a retriever through starting, replacing, cancelling, failing and finishing requests against
 * a loopback HTTP server, and checks which body and song reach which callback. TestController
 * opens up the base's fields and writes each callback call into a vector that the test owns. The
 * fixture drives the current thread's run loop until the expected number of calls is there, then
 * sends a witness request through the same loop so that a surplus call has time to show. HeldReply
 * blocks one route, which fixes the order of request, cancel and reply. Two parameterised suites
 * cover the bodies of various responses and the ways a load can fail.
 */
#include "trv/TRVRetriever.h"

#include "LoopbackServer.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLimits.h"
#include "platform/net/URLLoader.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>

namespace {

using namespace std::chrono_literals;
using platform::testing::LoopbackServer;

// One callback call: which operation received it, the body and the song.
struct Delivery {
    int callback;
    // Empty when the callback got a null pointer, which keeps a failed load apart from a reply
    // whose body is "".
    std::optional<std::string> data;
    std::shared_ptr<TRVSong> song;
};

// A controller as the plug-ins write them: two callbacks of its own, a counting cancel override,
// and a look at the base's fields. What counts is what reaches the callbacks, not the owner.
class TestController : public TRVRetriever {
public:
    // Only a reference is kept, so the vector has to outlive the controller.
    explicit TestController(std::vector<Delivery>& deliveries)
        : TRVRetriever(std::make_shared<TRVQuietOwner>()), deliveries_(deliveries) {}

    std::string identifier() const override { return "Test"; }
    std::string name() const override { return "Test"; }
    std::string description() const override { return "Test"; }
    std::string version() const override { return "20240101"; }
    // Starting a request is expected to cancel through this override too, so the count rises with
    // each accepted start, even when nothing was in flight.
    void cancel() override {
        ++cancels;
        TRVRetriever::cancel();
    }

    // The address has to be one that URL::parse accepts, as the result is dereferenced at once.
    // Callback 1 selects first() and any other number second(). The result is that of
    // searchWithRequest, false when no request was started.
    bool get(const std::string& address, const std::shared_ptr<const TRVSong>& song, int callback = 1,
             double timeout = 10.0) {
        platform::URLRequest request(*platform::URL::parse(address), platform::URLRequest::CachePolicy::useProtocolCachePolicy,
                                     timeout);
        return callback == 1 ? searchWithRequest(request, song, this, &TestController::first)
                             : searchWithRequest(request, song, this, &TestController::second);
    }

    // The two callbacks differ only in the number they record, which is how a test sees which one
    // the retriever had kept.
    void first(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) { record(1, data, song); }
    void second(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) { record(2, data, song); }

    // Hands the retriever a load's events the way its connection does: each entry a response
    // head or a piece of the body, then the end of the load.
    void deliver(const std::vector<std::variant<platform::URLResponse, std::string>>& events) {
        const auto connection = urlConnection;  // the retriever lets it go at the end
        platform::URLConnectionDelegate& delegate = *this;
        for (const auto& event : events) {
            if (const auto* response = std::get_if<platform::URLResponse>(&event)) {
                delegate.didReceiveResponse(*connection, *response);
            } else {
                delegate.didReceiveData(*connection, std::get<std::string>(event));
            }
        }
        delegate.didFinishLoading(*connection);
    }

    // The base holds a connection only while a request is in flight, so the pointer doubles as the
    // loading state.
    bool isLoading() const { return urlConnection != nullptr; }
    std::shared_ptr<std::string> received() const { return receivedData; }
    std::shared_ptr<TRVSong> track() const { return processingTrack; }

    // Counts the test's own cancels and those made by searchWithRequest alike.
    int cancels = 0;
    // Runs inside the callback, after the delivery is written down.
    std::function<void(const std::shared_ptr<const std::string>&, const std::shared_ptr<TRVSong>&)> duringCallback;

private:
    void record(int callback, const std::shared_ptr<const std::string>& data, const std::shared_ptr<TRVSong>& song) {
        // The body is copied by value, but the song pointer is stored as it came, so that tests
        // can compare its identity with the caller's song and with the retriever's.
        deliveries_.push_back({callback, data ? std::optional(*data) : std::nullopt, song});
        if (duringCallback) duringCallback(data, song);
    }
    std::vector<Delivery>& deliveries_;
};

// A port that takes connections and never answers.
class SilentListener {
public:
    // The zeroed port asks the system for a free one, and getsockname then reads back which it
    // was. The system completes connections for a listening socket even though accept is not
    // called here, so a client connects, sends its request and waits.
    SilentListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(socket_, 4) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentListener() { ::close(socket_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int socket_;
    // Stays 0 if binding, listening or reading back the address fails.
    uint16_t port_ = 0;
};

// Holds back the reply of /slow until opened, and tells when that reply has been written out.
class HeldReply {
public:
    void open() { raise(opened_); }
    void waitUntilOpen() { waitFor(opened_); }
    void markWritten() { raise(written_); }
    bool waitUntilWritten() { return waitFor(written_); }

private:
    // The flag changes under the mutex, so a waiter cannot miss it between testing the flag and
    // going to sleep. Neither flag is ever lowered again: after one open(), later requests for
    // /slow pass straight through.
    void raise(bool& flag) {
        {
            std::lock_guard lock(mutex_);
            flag = true;
        }
        changed_.notify_all();
    }
    // Gives up after 20 seconds and returns the flag as it then stands, so a test that goes wrong
    // ends with a failure instead of hanging.
    bool waitFor(bool& flag) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return flag; });
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool opened_ = false;
    bool written_ = false;
};

class Retriever : public testing::Test {
protected:
    void SetUp() override {
        auto& routes = server_.server();
        routes.Get("/first", [](const auto&, auto& response) { response.set_content("first body", "text/plain"); });
        routes.Get("/second", [](const auto&, auto& response) { response.set_content("second body", "text/plain"); });
        // The handler blocks before it produces anything, so the client has a request on the wire
        // but no response head until the test calls open().
        routes.Get("/slow", [this](const auto&, auto& response) {
            slowReply_.waitUntilOpen();
            // A content provider is used here because its code runs while the body is being
            // written, which gives a point after the write at which markWritten can be called.
            response.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                sink.write("slow body", 9);
                sink.done();
                slowReply_.markWritten();
                return true;
            });
        });
        // The redirect carries a body of its own so that a test can tell whether it leaks into the
        // body that is delivered.
        routes.Get("/redirect", [](const auto&, auto& response) {
            response.status = 302;
            response.set_header("Location", "/first");
            response.set_content("redirect body", "text/plain");
        });
        routes.Get("/status/404", [](const auto&, auto& response) {
            response.status = 404;
            response.set_content("no such page", "text/html");
        });
        routes.Get("/status/500", [](const auto&, auto& response) {
            response.status = 500;
            response.set_content("server trouble", "text/html");
        });
        routes.Get("/empty", [](const auto&, auto& response) { response.set_content("", "text/plain"); });
        routes.Get("/huge", [](const auto&, auto& response) {
            response.set_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                static const std::string chunk(1 << 16, 'x');
                // The offset counts the bytes sent so far. Data goes on in chunks of 65536 bytes
                // until the offset exceeds the cap, so the finished body would be larger than the
                // cap, never equal to it.
                if (offset > platform::URLMaximumBodySize) {
                    sink.done();
                } else {
                    sink.write(chunk.data(), chunk.size());
                }
                return true;
            });
        });
        server_.start();
    }

    // A handler still blocked in /slow can return at once instead of sitting out its 20 second
    // limit.
    void TearDown() override { slowReply_.open(); }

    std::string url(const std::string& path) const { return server_.url(path); }

    // Runs this thread's loop until the count of deliveries is reached, then through a whole
    // request of another controller, so that a stray callback already on its way would show.
    void runUntilDelivered(size_t count) {
        // Waits for at least the count, so callers compare the exact size afterwards to catch a
        // surplus call. A failed assertion here leaves only this helper, another reason why they
        // check the size before indexing.
        ASSERT_TRUE(runUntil([&] { return deliveries.size() >= count; })) << deliveries.size() << " of " << count;
        settle();
    }
    // Runs this thread's loop through a whole request of a controller of its own.
    void settle() {
        // The witness writes to a vector of its own, so its calls do not disturb the counts in
        // deliveries.
        const size_t before = witnessed_.size();
        ASSERT_TRUE(witness_.get(url("/second"), nullptr));
        ASSERT_TRUE(runUntil([&] { return witnessed_.size() > before; }));
    }
    // Runs this thread's loop until the server is working on the request, so that it is on the wire.
    void runUntilReceived(const std::string& path) {
        ASSERT_TRUE(runUntil([&] { return server_.requestCount(path) > 0; })) << path;
    }
    // Lets /slow answer, and runs this thread's loop until its reply would have been delivered.
    void runPastTheSlowReply() {
        // The order matters: the slow reply must have been written before the witness request
        // starts, or the witness could finish first and a late callback would go unnoticed.
        slowReply_.open();
        ASSERT_TRUE(slowReply_.waitUntilWritten());
        settle();
    }
    // The 20 second limit turns a callback that does not come into a test failure.
    static bool runUntil(std::function<bool()> done) {
        return platform::RunLoop::current()->runUntil(std::move(done), std::chrono::steady_clock::now() + 20s);
    }

    static std::shared_ptr<TRVSong> song(const std::string& title) {
        return TRVSong::songWithTitle(title, std::string("Artist"), std::nullopt);
    }

    // Members are destroyed in reverse order, so the gate outlives the server whose handlers use
    // it. In the same way each vector of deliveries stands before the controller that refers to
    // it.
    HeldReply slowReply_;
    LoopbackServer server_;
    std::vector<Delivery> deliveries;
    TestController controller{deliveries};
    std::vector<Delivery> witnessed_;
    TestController witness_{witnessed_};
};

TEST_F(Retriever, ASecondRequestReplacesTheFirstWhichNeverCallsBack) {
    const auto firstSong = song("First");
    const auto secondSong = song("Second");
    // The slow request uses callback 1 and its replacement callback 2, so the recorded number
    // shows which of them was answered.
    ASSERT_TRUE(controller.get(url("/slow"), firstSong, 1));
    runUntilReceived("/slow");
    ASSERT_TRUE(controller.get(url("/second"), secondSong, 2));
    // The first start cancels although nothing is in flight, and the second cancels /slow, which
    // makes two.
    EXPECT_EQ(controller.cancels, 2) << "each start cancels through the override";

    runUntilDelivered(1);
    runPastTheSlowReply();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].callback, 2);
    EXPECT_EQ(deliveries[0].data, "second body");
    ASSERT_TRUE(deliveries[0].song);
    EXPECT_EQ(deliveries[0].song->name(), "Second");
    EXPECT_NE(deliveries[0].song, secondSong) << "a copy, not the caller's song";
    // The callback receives the very copy the retriever holds, and the retriever goes on holding
    // it after the load has ended.
    EXPECT_EQ(controller.track(), deliveries[0].song);
    EXPECT_FALSE(controller.isLoading());
}

TEST_F(Retriever, CancelWhileLoadingEndsTheRequestWithoutACallback) {
    ASSERT_TRUE(controller.get(url("/slow"), song("Slow")));
    runUntilReceived("/slow");
    controller.cancel();
    EXPECT_FALSE(controller.isLoading());
    runPastTheSlowReply();
    EXPECT_TRUE(deliveries.empty());
    ASSERT_TRUE(controller.track());
    EXPECT_EQ(controller.track()->name(), "Slow") << "cancel keeps the song copy";

    // A cancelled controller can be used again, and the one delivery must belong to the later
    // request.
    ASSERT_TRUE(controller.get(url("/first"), song("Later")));
    runUntilDelivered(1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].data, "first body");
}

TEST_F(Retriever, CancelWhileIdleChangesNothing) {
    controller.cancel();
    EXPECT_FALSE(controller.isLoading());
    EXPECT_FALSE(controller.received());
    EXPECT_FALSE(controller.track());

    ASSERT_TRUE(controller.get(url("/first"), song("Done")));
    runUntilDelivered(1);
    const auto body = controller.received();
    // Cancelling after the load has finished must not discard its result: the pointer comparison
    // below shows that even the buffer is the same one.
    controller.cancel();
    EXPECT_EQ(controller.received(), body);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "first body");
    EXPECT_EQ(controller.track()->name(), "Done");
    EXPECT_EQ(deliveries.size(), 1u);
}

struct BodyCase {
    const char* path;
    const char* body;
};

class RetrieverBody : public Retriever, public testing::WithParamInterface<BodyCase> {};

// An error status is not a failure at this level: the callback gets the page's text just as it
// would for a 200, and is not told the status.
TEST_P(RetrieverBody, IsDeliveredWhateverTheStatus) {
    ASSERT_TRUE(controller.get(url(GetParam().path), song("Any")));
    runUntilDelivered(1);
    ASSERT_EQ(deliveries.size(), 1u);
    // Comparing an optional with a string fails when the optional is empty, so the /empty case
    // proves that an empty body arrives as a string and not as null.
    EXPECT_EQ(deliveries[0].data, GetParam().body);
    ASSERT_TRUE(controller.received());
    EXPECT_EQ(*controller.received(), GetParam().body) << "the body stays held";
    EXPECT_FALSE(controller.isLoading());
}

INSTANTIATE_TEST_SUITE_P(Responses, RetrieverBody, testing::Values(
    BodyCase{"/first",      "first body"},
    BodyCase{"/redirect",   "first body"},   // only what follows the last response
    BodyCase{"/status/404", "no such page"},
    BodyCase{"/status/500", "server trouble"},
    BodyCase{"/empty",      ""}));

enum class Failing { refused, overTheCap, neverAnswers };

struct FailureCase {
    const char* what;
    Failing target;
    double timeout;
};

class RetrieverFailure : public Retriever, public testing::WithParamInterface<FailureCase> {
protected:
    // Ports are known only while the test runs, so the parameter names the kind of failure and the
    // address is put together here.
    std::string address() const {
        switch (GetParam().target) {
        case Failing::refused: return "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
        case Failing::overTheCap: return url("/huge");
        case Failing::neverAnswers: return silent_.url();
        }
        // Unreachable for the three enumerators, which all return above; it gives the function a
        // value on every path.
        return {};
    }
    SilentListener silent_;
};

TEST_P(RetrieverFailure, CallsBackWithoutABodyAndWithTheSongCopy) {
    // A successful request comes first so that a body is held. Without it, the check that no body
    // is kept after the failure would pass trivially.
    ASSERT_TRUE(controller.get(url("/first"), song("Before")));
    runUntilDelivered(1);
    const auto caller = song("Failing");
    ASSERT_TRUE(controller.get(address(), caller, 1, GetParam().timeout)) << GetParam().what;
    runUntilDelivered(2);
    ASSERT_EQ(deliveries.size(), 2u) << GetParam().what;
    EXPECT_EQ(deliveries[1].data, std::nullopt) << GetParam().what;
    ASSERT_TRUE(deliveries[1].song);
    EXPECT_EQ(deliveries[1].song->name(), "Failing");
    EXPECT_NE(deliveries[1].song, caller);
    EXPECT_FALSE(controller.received()) << "no body is kept after a failure";
    EXPECT_FALSE(controller.isLoading());
}

// The silent server can end only through the timeout, hence the short 0.5 seconds. The other two
// fail by themselves and get generous limits, the longest for the large transfer.
INSTANTIATE_TEST_SUITE_P(Failures, RetrieverFailure, testing::Values(
    FailureCase{"refused connection",   Failing::refused,      10.0},
    FailureCase{"body over the cap",    Failing::overTheCap,   60.0},
    FailureCase{"server never answers", Failing::neverAnswers, 0.5}));

TEST_F(Retriever, TheCallbackSeesTheSongAsItWasWhenTheRequestStarted) {
    const auto caller = song("Original");
    ASSERT_TRUE(controller.get(url("/first"), caller));
    // The caller's song changes after the start but before the loop runs, so the delivered name
    // shows when the copy was taken.
    caller->setName("Changed");
    runUntilDelivered(1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].song->name(), "Original");
    EXPECT_EQ(caller->name(), "Changed");
}

TEST_F(Retriever, ARequestWithoutASongCallsBackWithNone) {
    ASSERT_TRUE(controller.get(url("/first"), song("Earlier")));
    runUntilDelivered(1);
    ASSERT_TRUE(controller.get(url("/second"), nullptr));
    // The stored song is replaced as soon as the request starts, so the song of the earlier
    // request cannot turn up in this callback.
    EXPECT_FALSE(controller.track());
    runUntilDelivered(2);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].data, "second body");
    EXPECT_FALSE(deliveries[1].song);
}

TEST_F(Retriever, AnAddressTheLoaderCannotHandleIsRefusedAndTheRequestInFlightGoesOn) {
    ASSERT_TRUE(controller.get(url("/slow"), song("In flight")));
    runUntilReceived("/slow");
    // A refused address must leave the retriever untouched, so the number of cancels is noted here
    // and compared after both attempts.
    const int cancels = controller.cancels;
    for (const char* address : {"ftp://127.0.0.1/lyrics", "file:///etc/hosts"}) {
        // Callback 2 is passed on purpose: had a refused call replaced the stored callback, the
        // delivery below would carry 2 instead of 1.
        EXPECT_FALSE(controller.get(address, song("Refused"), 2)) << address;
    }
    EXPECT_EQ(controller.cancels, cancels);
    EXPECT_TRUE(controller.isLoading());
    EXPECT_EQ(controller.track()->name(), "In flight");

    slowReply_.open();
    runUntilDelivered(1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].callback, 1) << "the refused request did not replace the callback";
    EXPECT_EQ(deliveries[0].data, "slow body");
    EXPECT_EQ(deliveries[0].song->name(), "In flight");
}

// A load may yield several responses (a multipart stream, answers before the final one); the
// events are handed over here as the connection would hand them.
TEST_F(Retriever, EveryResponseStartsTheBodyAfresh) {
    using Events = std::vector<std::variant<platform::URLResponse, std::string>>;
    const platform::URLResponse head{200, url("/"), {}};
    // A head empties what was gathered and pieces are appended to it. For head, "a", "b", head,
    // "c", "d" the second head drops "ab" and the body becomes "cd"; a final head with nothing
    // after it leaves an empty body.
    const struct {
        const char* what;
        Events events;
        const char* body;
    } cases[] = {
        {"two responses", {head, "first part", head, "second part"}, "second part"},
        {"data in pieces after the last", {head, "a", "b", head, "c", "d"}, "cd"},
        {"three responses", {head, "x", head, "y", head, "z"}, "z"},
        {"a last response without data", {head, "dropped", head}, ""},
        {"one response", {head, "only", " this"}, "only this"},
    };
    for (const auto& c : cases) {
        // All cases share one controller and one vector, so the previous case's delivery has to go
        // before the size is compared with 1.
        deliveries.clear();
        SilentListener neverAnswers;  // a real connection in flight, whose own events never come
        // The request has to start before the events are handed over, because deliver() passes the
        // controller's current connection along with them.
        ASSERT_TRUE(controller.get(neverAnswers.url(), song(c.what)));
        // The events are plain calls on this thread, so the callback has already run when this
        // returns and the loop is not needed.
        controller.deliver(c.events);
        ASSERT_EQ(deliveries.size(), 1u) << c.what;
        EXPECT_EQ(deliveries[0].data, c.body) << c.what;
        EXPECT_EQ(deliveries[0].song->name(), c.what);
        EXPECT_FALSE(controller.isLoading()) << c.what;
    }
}

// The loader can handle the address, yet no connection can be made for the request (here a
// header that would break the request's lines).
TEST_F(Retriever, NoConnectionKeepsTheOldBodyAndStoresTheNewSong) {
    platform::URLRequest broken(*platform::URL::parse(url("/unsent")));
    // The line break inside the value is what prevents the connection. The assertion below makes
    // sure the request still gets past the earlier check, so that the later stage is the one
    // tested.
    broken.headers.emplace_back("X-Note", "one\r\nInjected: two");
    ASSERT_TRUE(platform::URLLoader::canHandleRequest(broken));
    // Bypasses get(), which builds its own request and has no way to add a header.
    const auto sendBroken = [&] {
        return controller.searchWithRequest(broken, song("Unsent"), &controller, &TestController::second);
    };

    ASSERT_TRUE(controller.get(url("/first"), song("Earlier")));
    runUntilDelivered(1);
    const auto earlierBody = controller.received();
    // Unlike a refused address, this request gets far enough to replace the stored song. The body
    // is left alone, so afterwards the song and the body belong to different requests.
    EXPECT_FALSE(sendBroken());
    EXPECT_FALSE(controller.isLoading());
    ASSERT_TRUE(controller.track());
    EXPECT_EQ(controller.track()->name(), "Unsent") << "the song copy is stored";
    EXPECT_EQ(controller.received(), earlierBody) << "the body of the earlier request is kept";
    ASSERT_TRUE(controller.received());
    EXPECT_EQ(*controller.received(), "first body");

    // The second half repeats the attempt with a load in flight, to show that the load is given up
    // even though nothing takes its place.
    ASSERT_TRUE(controller.get(url("/slow"), song("In flight")));
    runUntilReceived("/slow");
    const int cancels = controller.cancels;
    EXPECT_FALSE(sendBroken());
    EXPECT_EQ(controller.cancels, cancels + 1) << "the request in flight is cancelled first";
    EXPECT_FALSE(controller.isLoading());
    runPastTheSlowReply();
    EXPECT_EQ(deliveries.size(), 1u) << "neither the cancelled request nor the unsent one calls back";
    EXPECT_EQ(server_.requestCount("/unsent"), 0);
}

TEST_F(Retriever, TheCallbackMayStartTheNextRequestAndKeepsItsBodyAndSong) {
    std::vector<std::string> seenAfterRestart;
    controller.duringCallback = [&](const std::shared_ptr<const std::string>& data,
                                    const std::shared_ptr<TRVSong>& track) {
        // Only the first call starts another request; without this test each delivery would start
        // the next one and the chain would not end.
        if (deliveries.size() != 1) return;
        ASSERT_TRUE(controller.get(url("/second"), song("Next"), 2));
        // Both arguments are read after the new request has replaced the retriever's own song, so
        // the pointers passed to the callback must keep the old body and song alive by themselves.
        seenAfterRestart = {*data, *track->name()};
    };
    ASSERT_TRUE(controller.get(url("/first"), song("Current")));
    runUntilDelivered(2);
    EXPECT_EQ(seenAfterRestart, (std::vector<std::string>{"first body", "Current"}));
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].callback, 2);
    EXPECT_EQ(deliveries[1].data, "second body");
    EXPECT_EQ(deliveries[1].song->name(), "Next");
}

TEST_F(Retriever, DestructionWhileLoadingMakesNoCallback) {
    {
        // The inner scope destroys this controller while /slow is still held back. The vector
        // belongs to the fixture, so it can still be examined afterwards.
        TestController doomed(deliveries);
        ASSERT_TRUE(doomed.get(url("/slow"), song("Doomed")));
        runUntilReceived("/slow");
    }
    runPastTheSlowReply();
    EXPECT_TRUE(deliveries.empty());
}

}  // namespace
