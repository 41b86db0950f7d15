// Which loads share a connection, counted by a kept-alive server (the sample site).
#include "RecordingDelegate.h"

#include "platform/net/URLLoader.h"
#include "sample-site/SampleSite.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace platform {
namespace {

using testing::RecordingDelegate;
using Load = std::function<std::optional<std::string>(const URLRequest&)>;

class URLLoaderConnectionTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test counts the connections of
    // a site that did not start.
    void SetUp() override { ASSERT_TRUE(site_.start()); }

    URLRequest request(const std::string& path) const { return URLRequest(*URL::parse(site_.lyricsBase() + path)); }

    // Loads each path in turn; true when all came back.
    bool loadAll(const Load& load, std::initializer_list<const char*> paths) const {
        bool all = true;
        // The load stands before the `&&`, so a failed one does not short-circuit the rest: each
        // path is still requested.
        for (const char* path : paths) all = load(request(path)).has_value() && all;
        return all;
    }

    sample_site::SampleSite site_;
};

TEST_F(URLLoaderConnectionTest, BlockingLoadsOfAThreadShareOneConnection) {
    ASSERT_TRUE(loadAll(URLLoader::sendSynchronousRequest, {"/", "/asp/lrc.asp?id=first", "/"}));
    EXPECT_EQ(site_.connectionCount(), 1u);

    // Two loads on the second thread raise the count by one, from 1 to 2 and not to 3. The join
    // comes before the count is read, so both loads have ended by then.
    std::thread other([&] { EXPECT_TRUE(loadAll(URLLoader::sendSynchronousRequest, {"/", "/"})); });
    other.join();
    EXPECT_EQ(site_.connectionCount(), 2u) << "another thread loads on a connection of its own";

    ASSERT_TRUE(loadAll(URLLoader::sendSynchronousRequest, {"/"}));
    EXPECT_EQ(site_.connectionCount(), 2u) << "this thread's connection is still open";
}

TEST_F(URLLoaderConnectionTest, LoadsOfARunLoopShareOneConnection) {
    // Three loads that each opened their own connection would count 3 here.
    ASSERT_TRUE(loadAll(RecordingDelegate::load, {"/", "/asp/lrc.asp?id=first", "/"}));
    EXPECT_EQ(site_.connectionCount(), 1u);
}

}  // namespace
}  // namespace platform
