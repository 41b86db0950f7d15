// Watches of the blocking loads, one inside another as two lookups at once would keep them.
#include "plugins/LoadWatch.h"

#include "LoopbackServer.h"
#include "platform/net/URL.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// The addresses one watch saw, from whatever thread loaded.
class Seen {
public:
    // The observer keeps a pointer to this object, so a Seen must outlive the watch it is given
    // to. The tests declare it before the watch for that reason.
    platform::URLLoader::ActivityObserver observer() {
        return [this](const platform::URLRequest& request) {
            std::lock_guard lock(mutex_);
            addresses_.push_back(request.url.absoluteString());
        };
    }
    std::vector<std::string> addresses() {
        // The copy is made under the lock, so the caller can compare it while other threads still
        // add addresses.
        std::lock_guard lock(mutex_);
        return addresses_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> addresses_;
};

class LoadWatches : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers "/0" to "/9", so each load in a test can have an address of its own.
        server.server().Get(R"(/\d)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("x", "text/plain");
        });
        server.start();
    }
    void load(const std::string& path) { platform::URLLoader::dataWithContentsOfURL(*platform::URL::parse(url(path))); }
    std::string url(const std::string& path) const { return server.url(path); }

    platform::testing::LoopbackServer server;
};

TEST_F(LoadWatches, EachWatchAliveSeesEveryLoadAndAnEndedOneNone) {
    Seen outer, inner;
    // No watch exists yet, so this address must appear in neither list.
    load("/0");
    {
        const quillo::LoadWatch outerWatch(outer.observer());
        load("/1");
        {
            const quillo::LoadWatch innerWatch(inner.observer());
            load("/2");
        }
        load("/3");  // the inner watch has ended; the outer one still sees this
    }
    // Both watches have ended, so "/4" must be missing from both lists.
    load("/4");
    EXPECT_EQ(outer.addresses(), (std::vector<std::string>{url("/1"), url("/2"), url("/3")}));
    EXPECT_EQ(inner.addresses(), (std::vector<std::string>{url("/2")}));
}

TEST_F(LoadWatches, TheFirstToEndLeavesTheOtherWatching) {
    Seen first, second;
    // Held in an optional so that it can end before the watch made after it; plain scopes would
    // always end the later one first.
    std::optional<quillo::LoadWatch> firstWatch(std::in_place, first.observer());
    const quillo::LoadWatch secondWatch(second.observer());
    firstWatch.reset();
    load("/5");
    // The reset came before the only load, so the first list stays empty.
    EXPECT_EQ(first.addresses(), std::vector<std::string>{});
    EXPECT_EQ(second.addresses(), (std::vector<std::string>{url("/5")}));
}

}  // namespace
