#pragma once

#include "SharedSiteTest.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Tests against the sample site with the lyrics settings pointing at it during each test (in
// memory only); the blocking loads are written down.
class MercurySiteTest : public SharedSiteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The lyrics site's base, "http://www.qianqian.localhost:PORT".
    static std::string base();

    // The addresses of the blocking loads made since the test began, in order.
    std::vector<std::string> blockingLoads() const;

private:
    struct Loads {
        std::mutex mutex;
        std::vector<std::string> urls;
    };
    std::shared_ptr<Loads> loads_ = std::make_shared<Loads>();
};
