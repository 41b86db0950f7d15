/*
 * Gives each test a private session bus, started after the shared site's set-up and stopped before
 * its tear-down, and points XDG_CACHE_HOME into the scratch folder.
 */
#include "FollowSiteTest.h"

#include <cstdlib>
#include <string>

namespace quillo::player::testing {

void FollowSiteTest::SetUp() {
    SharedSiteTest::SetUp();
    // A fatal assertion in the base returns only from the base's own function, so it must be asked
    // for here.
    if (HasFatalFailure()) return;
    std::string error;
    bus_ = PrivateSessionBus::start(error);
    ASSERT_TRUE(bus_) << error;
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
}

void FollowSiteTest::TearDown() {
    bus_.reset();
    SharedSiteTest::TearDown();
}

}  // namespace quillo::player::testing
