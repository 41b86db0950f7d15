#include "trv/TRVRetriever.h"

#include "LoopbackServer.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLimits.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::testing::LoopbackServer;

// One callback call: which operation received it, the body and the song.
struct Delivery {
    int callback;
    std::optional<std::string> data;
    std::shared_ptr<TRVSong> song;
};

// A controller as the plug-ins write them: two callbacks of its own, a counting cancel override,
// and a look at the base's fields. What counts is what reaches the callbacks, not the owner.
class TestController : public TRVRetriever {
public:
    explicit TestController(std::vector<Delivery>& deliveries)
        : TRVRetriever(std::make_shared<TRVQuietOwner>()), deliveries_(deliveries) {}

    std::string identifier() const override { return "Test"; }
    std::string name() const override { return "Test"; }
    std::string description() const override { return "Test"; }
    std::string version() const override { return "20240101"; }
    void cancel() override {
        ++cancels;
        TRVRetriever::cancel();
    }

    bool get(const std::string& address, const std::shared_ptr<const TRVSong>& song, int callback = 1,
             double timeout = 10.0) {
        platform::URLRequest request(*platform::URL::parse(address), platform::URLRequest::CachePolicy::useProtocolCachePolicy,
                                     timeout);
        return callback == 1 ? searchWithRequest(request, song, this, &TestController::first)
                             : searchWithRequest(request, song, this, &TestController::second);
    }

    void first(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) { record(1, data, song); }
    void second(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) { record(2, data, song); }

    bool isLoading() const { return urlConnection != nullptr; }
    std::shared_ptr<std::string> received() const { return receivedData; }
    std::shared_ptr<TRVSong> track() const { return processingTrack; }

    int cancels = 0;
    // Runs inside the callback, after the delivery is written down.
    std::function<void(const std::shared_ptr<const std::string>&, const std::shared_ptr<TRVSong>&)> duringCallback;

private:
    void record(int callback, const std::shared_ptr<const std::string>& data, const std::shared_ptr<TRVSong>& song) {
        deliveries_.push_back({callback, data ? std::optional(*data) : std::nullopt, song});
        if (duringCallback) duringCallback(data, song);
    }
    std::vector<Delivery>& deliveries_;
};

// A port that takes connections and never answers.
class SilentListener {
public:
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
    uint16_t port_ = 0;
};

class Retriever : public testing::Test {
protected:
    static constexpr auto kSlowReply = 300ms;

    void SetUp() override {
        auto& routes = server_.server();
        routes.Get("/first", [](const auto&, auto& response) { response.set_content("first body", "text/plain"); });
        routes.Get("/second", [](const auto&, auto& response) { response.set_content("second body", "text/plain"); });
        routes.Get("/slow", [](const auto&, auto& response) {
            std::this_thread::sleep_for(kSlowReply);
            response.set_content("slow body", "text/plain");
        });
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

    std::string url(const std::string& path) const { return server_.url(path); }

    // Runs this thread's loop until the count of deliveries is reached, then a moment longer,
    // so that a stray callback would show.
    void runUntilDelivered(size_t count) {
        runUntil([&] { return deliveries.size() >= count; });
        platform::RunLoop::current()->runFor(50ms);
    }
    // Runs this thread's loop until the server is working on the request, so that it is on the wire.
    void runUntilReceived(const std::string& path) {
        ASSERT_TRUE(runUntil([&] { return server_.requestCount(path) > 0; })) << path;
    }
    void runPastTheSlowReply() { platform::RunLoop::current()->runFor(kSlowReply + 200ms); }
    static bool runUntil(std::function<bool()> done) {
        return platform::RunLoop::current()->runUntil(std::move(done), std::chrono::steady_clock::now() + 20s);
    }

    static std::shared_ptr<TRVSong> song(const std::string& title) {
        return TRVSong::songWithTitle(title, std::string("Artist"), std::nullopt);
    }

    LoopbackServer server_;
    std::vector<Delivery> deliveries;
    TestController controller{deliveries};
};

TEST_F(Retriever, ASecondRequestReplacesTheFirstWhichNeverCallsBack) {
    const auto firstSong = song("First");
    const auto secondSong = song("Second");
    ASSERT_TRUE(controller.get(url("/slow"), firstSong, 1));
    runUntilReceived("/slow");
    ASSERT_TRUE(controller.get(url("/second"), secondSong, 2));
    EXPECT_EQ(controller.cancels, 2) << "each start cancels through the override";

    runUntilDelivered(1);
    runPastTheSlowReply();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].callback, 2);
    EXPECT_EQ(deliveries[0].data, "second body");
    ASSERT_TRUE(deliveries[0].song);
    EXPECT_EQ(deliveries[0].song->name(), "Second");
    EXPECT_NE(deliveries[0].song, secondSong) << "a copy, not the caller's song";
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

TEST_P(RetrieverBody, IsDeliveredWhateverTheStatus) {
    ASSERT_TRUE(controller.get(url(GetParam().path), song("Any")));
    runUntilDelivered(1);
    ASSERT_EQ(deliveries.size(), 1u);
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
    std::string address() const {
        switch (GetParam().target) {
        case Failing::refused: return "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
        case Failing::overTheCap: return url("/huge");
        case Failing::neverAnswers: return silent_.url();
        }
        return {};
    }
    SilentListener silent_;
};

TEST_P(RetrieverFailure, CallsBackWithoutABodyAndWithTheSongCopy) {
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

INSTANTIATE_TEST_SUITE_P(Failures, RetrieverFailure, testing::Values(
    FailureCase{"refused connection",   Failing::refused,      10.0},
    FailureCase{"body over the cap",    Failing::overTheCap,   60.0},
    FailureCase{"server never answers", Failing::neverAnswers, 0.5}));

TEST_F(Retriever, TheCallbackSeesTheSongAsItWasWhenTheRequestStarted) {
    const auto caller = song("Original");
    ASSERT_TRUE(controller.get(url("/first"), caller));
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
    EXPECT_FALSE(controller.track());
    runUntilDelivered(2);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].data, "second body");
    EXPECT_FALSE(deliveries[1].song);
}

TEST_F(Retriever, AnAddressTheLoaderCannotHandleIsRefusedAndTheRequestInFlightGoesOn) {
    ASSERT_TRUE(controller.get(url("/slow"), song("In flight")));
    runUntilReceived("/slow");
    const int cancels = controller.cancels;
    for (const char* address : {"ftp://127.0.0.1/lyrics", "file:///etc/hosts"}) {
        EXPECT_FALSE(controller.get(address, song("Refused"), 2)) << address;
    }
    EXPECT_EQ(controller.cancels, cancels);
    EXPECT_TRUE(controller.isLoading());
    EXPECT_EQ(controller.track()->name(), "In flight");

    runUntilDelivered(1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].callback, 1) << "the refused request did not replace the callback";
    EXPECT_EQ(deliveries[0].data, "slow body");
    EXPECT_EQ(deliveries[0].song->name(), "In flight");
}

TEST_F(Retriever, TheCallbackMayStartTheNextRequestAndKeepsItsBodyAndSong) {
    std::vector<std::string> seenAfterRestart;
    controller.duringCallback = [&](const std::shared_ptr<const std::string>& data,
                                    const std::shared_ptr<TRVSong>& track) {
        if (deliveries.size() != 1) return;
        ASSERT_TRUE(controller.get(url("/second"), song("Next"), 2));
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
        TestController doomed(deliveries);
        ASSERT_TRUE(doomed.get(url("/slow"), song("Doomed")));
        runUntilReceived("/slow");
    }
    runPastTheSlowReply();
    EXPECT_TRUE(deliveries.empty());
}

}  // namespace
