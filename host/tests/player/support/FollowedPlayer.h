#pragma once

#include "PrivateSessionBus.h"
#include "player/PlayerModel.h"
#include "platform/net/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillo::player::testing {

// A test with its own session bus and a player model on this thread's run loop, which writes
// down every notice it gets.
class FollowedPlayer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects the model (once) with the options; false when it could not.
    bool connect(PlayerModelOptions options = {});
    // Runs the loop until `done` holds (at most half a minute); false when it never did.
    bool runUntil(const std::function<bool()>& done);
    // Runs the loop until the player named so is followed (an empty name: none is).
    bool follows(const std::string& name);
    // The name of the player followed, or "" when none is.
    std::string followedName() const;
    const MprisPlayer& followed() const;

    std::shared_ptr<platform::RunLoop> loop_ = platform::RunLoop::current();
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<PlayerModel> model_;
    std::vector<PlayerChanges> notices_;
};

}  // namespace quillo::player::testing
