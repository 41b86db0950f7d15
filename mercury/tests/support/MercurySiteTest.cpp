/*
 * Installs the load observer once the shared site is up and removes it before that site goes down;
 * addresses gather under a mutex, and blockingLoads returns a copy.
 */
#include "MercurySiteTest.h"

#include "platform/net/URLLoader.h"
#include "platform/settings/UserDefaults.h"

void MercurySiteTest::SetUp() {
    SharedSiteTest::SetUp();
    if (HasFatalFailure()) return;
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("MercuryURLBase", base());
    defaults.remove("MercuryVendorNames");
    // The lambda shares ownership of the list instead of capturing `this`, so the list lives as
    // long as the observer does.
    platform::URLLoader::setActivityObserver([loads = loads_](const platform::URLRequest& request) {
        std::lock_guard lock(loads->mutex);
        loads->urls.push_back(request.url.absoluteString());
    });
}

void MercurySiteTest::TearDown() {
    platform::URLLoader::setActivityObserver(nullptr);
    SharedSiteTest::TearDown();
}

std::string MercurySiteTest::base() { return site().lyricsBase(); }

std::vector<std::string> MercurySiteTest::blockingLoads() const {
    std::lock_guard lock(loads_->mutex);
    return loads_->urls;
}
