/*
 * Gives each test a private session bus, lets it connect one player model and runs the loop until
 * an expected state arrives. connect() has to succeed before followed() is used.
 */
#include "FollowedPlayer.h"

namespace quillo::player::testing {

void FollowedPlayer::SetUp() {
    std::string error;
    bus_ = PrivateSessionBus::start(error);
    ASSERT_TRUE(bus_) << error;
}

void FollowedPlayer::TearDown() {
    // The model goes first, so that it never outlives the bus.
    model_.reset();
    bus_.reset();
}

bool FollowedPlayer::connect(PlayerModelOptions options) {
    std::string error;
    model_ = PlayerModel::connect(loop_, std::move(options), error);
    EXPECT_TRUE(model_) << error;
    if (!model_) return false;
    model_->setListener([this](const PlayerChanges& changes) { notices_.push_back(changes); });
    return true;
}

bool FollowedPlayer::runUntil(const std::function<bool()>& done) {
    return loop_->runUntil(done, std::chrono::steady_clock::now() + std::chrono::seconds(30));
}

bool FollowedPlayer::follows(const std::string& name) {
    return runUntil([&] { return followedName() == name; });
}

std::string FollowedPlayer::followedName() const {
    return model_ && model_->player() ? model_->player()->name() : "";
}

// Wait with follows() first: without a model and a player there is nothing to dereference.
const MprisPlayer& FollowedPlayer::followed() const { return *model_->player(); }

}  // namespace quillo::player::testing
