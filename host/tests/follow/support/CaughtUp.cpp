#include "CaughtUp.h"

#include <chrono>

namespace quillo::player::testing {

bool runCaughtUpUntil(platform::RunLoop& loop, follow::TrackFollower& follower, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto caughtUp = [&] {
        follower.catchUp();
        return done();
    };
    // A run ends at once while news waits, so each is taken before the next run.
    while (!caughtUp() && loop.runUntil([&] { return follower.hasNews(); }, deadline)) {}
    return caughtUp();
}

}  // namespace quillo::player::testing
