#include "MercurySiteTest.h"

#include "platform/net/URLLoader.h"
#include "platform/settings/UserDefaults.h"

#include <nlohmann/json.hpp>

std::unique_ptr<sample_site::SampleSite> MercurySiteTest::site_;

void MercurySiteTest::SetUpTestSuite() {
    site_ = std::make_unique<sample_site::SampleSite>();
    ASSERT_TRUE(site_->start()) << "the sample site did not start";
}

void MercurySiteTest::TearDownTestSuite() { site_.reset(); }

void MercurySiteTest::SetUp() {
    ASSERT_TRUE(site_ && site_->port() != 0);
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("MercuryURLBase", base());
    defaults.remove("MercuryVendorNames");
    defaults.set("AppleLanguages", nlohmann::json::array({"en"}));
    site_->resetCounts();
    platform::URLLoader::setActivityObserver([loads = loads_](const platform::URLRequest& request) {
        std::lock_guard lock(loads->mutex);
        loads->urls.push_back(request.url.absoluteString());
    });
}

void MercurySiteTest::TearDown() {
    platform::URLLoader::setActivityObserver(nullptr);
    platform::UserDefaults::standard().reset();
}

sample_site::SampleSite& MercurySiteTest::site() { return *site_; }

std::string MercurySiteTest::base() { return site_->lyricsBase(); }

std::vector<std::string> MercurySiteTest::blockingLoads() const {
    std::lock_guard lock(loads_->mutex);
    return loads_->urls;
}
