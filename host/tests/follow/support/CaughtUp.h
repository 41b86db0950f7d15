#pragma once

#include "follow/TrackFollower.h"
#include "platform/net/RunLoop.h"

#include <functional>

namespace quillo::player::testing {

// Runs the loop on the follower's news until `done` holds, the follower caught up before each
// look (ten seconds at most); whether it came to hold.
bool runCaughtUpUntil(platform::RunLoop& loop, follow::TrackFollower& follower, const std::function<bool()>& done);

}  // namespace quillo::player::testing
