/*
 * Runs one sample site per test suite and points the settings at it before each test. The site
 * outlives the single test, so SetUp() clears its request counts and each test counts from zero.
 */
#include "SharedSiteTest.h"

#include "platform/settings/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace {

std::unique_ptr<sample_site::SampleSite> sharedSite;

}  // namespace

void SharedSiteTest::SetUpTestSuite() {
    sharedSite = std::make_unique<sample_site::SampleSite>();
    ASSERT_TRUE(sharedSite->start()) << "the sample site did not start";
}

void SharedSiteTest::TearDownTestSuite() { sharedSite.reset(); }

void SharedSiteTest::SetUp() {
    // Stops here when the site did not start, before it is dereferenced below.
    ASSERT_TRUE(sharedSite && sharedSite->port() != 0) << "no sample site";
    platform::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({"en"}));
    // The open lyrics database is the stand-in's, so no test asks the real one.
    platform::UserDefaults::standard().set("LrclibURLBase", sharedSite->lrclibBase());
    sharedSite->resetCounts();
}

void SharedSiteTest::TearDown() { platform::UserDefaults::standard().reset(); }

// Valid only between SetUpTestSuite() and TearDownTestSuite().
sample_site::SampleSite& SharedSiteTest::site() { return *sharedSite; }
