#pragma once

#include "sample-site/SampleSite.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Tests against the sample site: one site for the whole test program, the lyrics settings
// pointing at it during each test (in memory only) and the English wording chosen.
class MercurySiteTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static sample_site::SampleSite& site();
    // The lyrics site's base, "http://www.qianqian.localhost:PORT".
    static std::string base();

    // The addresses of the blocking loads made since the test began, in order.
    std::vector<std::string> blockingLoads() const;

private:
    static std::unique_ptr<sample_site::SampleSite> site_;
    struct Loads {
        std::mutex mutex;
        std::vector<std::string> urls;
    };
    std::shared_ptr<Loads> loads_ = std::make_shared<Loads>();
};
