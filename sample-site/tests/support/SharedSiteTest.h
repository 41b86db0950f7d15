#pragma once

#include "sample-site/SampleSite.h"

#include <gtest/gtest.h>

// Tests against the sample site on loopback: one site for each test suite, started before its
// first test. Each test begins with the English wording chosen, LrclibURLBase at the site's
// stand-in of the open lyrics database and the site's request counts at zero; the settings it
// sets in memory are forgotten after it.
class SharedSiteTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Derived fixtures call these first and last; after a fatal failure here, stop.
    void SetUp() override;
    void TearDown() override;

    static sample_site::SampleSite& site();
};
