#include "desktop/PlayerFollower.h"

#include "platform/net/RunLoop.h"

namespace quillo::desktop {

std::unique_ptr<PlayerFollower> PlayerFollower::connect(const std::string& playerName, std::string& error) {
    player::PlayerModelOptions options;
    options.player = playerName;
    auto model = player::PlayerModel::connect(platform::RunLoop::current(), options, error);
    if (!model) return nullptr;
    std::unique_ptr<PlayerFollower> follower(new PlayerFollower(std::move(model)));
    follower->model_->setListener([raw = follower.get()](const player::PlayerChanges& changes) { raw->changed(changes); });
    return follower;
}

void PlayerFollower::setListeners(TrackChanged track, ClockChanged clock) {
    trackChanged_ = std::move(track);
    clockChanged_ = std::move(clock);
}

LyricsClock PlayerFollower::clock() const {
    const player::MprisPlayer* followed = model_->player();
    const double position = model_->position();
    if (!followed || followed->status() != player::PlaybackStatus::playing) return LyricsClock::stoppedAt(position);
    return LyricsClock::runningFrom(position, followed->rate());
}

std::optional<std::string> PlayerFollower::playerName() const {
    const player::MprisPlayer* followed = model_->player();
    if (!followed) return std::nullopt;
    return followed->name();
}

void PlayerFollower::changed(const player::PlayerChanges& changes) {
    if ((changes.player || changes.track) && trackChanged_) {
        const player::MprisPlayer* followed = model_->player();
        trackChanged_(followed ? &followed->track() : nullptr);
    }
    if (clockChanged_) clockChanged_(clock());
}

}  // namespace quillo::desktop
