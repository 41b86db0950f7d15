#pragma once

#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "SharedSiteTest.h"

#include <filesystem>
#include <memory>

namespace quillo::player::testing {

// A test of `quillo follow` against the shared sample site: each test on a session bus of its
// own, with a scratch folder whose cache/ is the cache (XDG_CACHE_HOME) of what it starts.
class FollowSiteTest : public SharedSiteTest {
protected:
    // Derived fixtures call these first and last; after a fatal failure here, stop.
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio audio_;
    const std::filesystem::path cache_ = audio_.folder() / "cache";
};

}  // namespace quillo::player::testing
