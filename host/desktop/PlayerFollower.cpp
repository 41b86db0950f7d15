/*
 * Joins the player model, the lyrics lookup and the hand-over of songs behind two listeners. A
 * notice from the model goes at once to the tracker and the hand-over, and a call of the change
 * listener is then posted to the run loop. A finished lookup calls that listener directly. The
 * clock is worked out anew from the tracker's position on each request.
 */
#include "desktop/PlayerFollower.h"

#include "lyrics/sources/SourceOrder.h"
#include "platform/net/RunLoop.h"

namespace quillo::desktop {

std::unique_ptr<PlayerFollower> PlayerFollower::connect(const std::string& playerName, std::string& error) {
    player::PlayerModelOptions options;
    options.player = playerName;
    auto model = player::PlayerModel::connect(platform::RunLoop::current(), options, error);
    if (!model) return nullptr;
    return std::unique_ptr<PlayerFollower>(new PlayerFollower(std::move(model)));
}

PlayerFollower::PlayerFollower(std::unique_ptr<player::PlayerModel> model)
    : model_(std::move(model)),
      chain_(lyrics::SourceOrder::configured(), {.siteProgress = [this](const std::string& line) {
                 tracker_.progressed(line);
                 if (progressed_) progressed_();
             }}),
      keeper_{lyrics::LyricsCache(lyrics::LyricsCache::standardDirectory())},
      tracker_(*model_, chain_, keeper_), handOver_(std::make_shared<MprisHandOver>(*model_)) {
    tracker_.setLookupListener([this] {
        if (changed_) changed_();
    });
    model_->setListener([this](const player::PlayerChanges& changes) {
        tracker_.noticed(changes);
        handOver_->noticed();
        if (told_ || !changed_) return;
        told_ = true;
        // Further notices before this call runs find told_ set and post nothing: three in a row
        // give one call of the listener. told_ is cleared before the listener runs, so a change
        // made from inside it posts again. The watch stops a call that outlives the follower.
        platform::RunLoop::current()->post([this, alive = alive_.watch()] {
            if (!alive.alive()) return;
            told_ = false;
            if (changed_) changed_();
        });
    });
}

void PlayerFollower::sourcesChanged() { chain_.choose(lyrics::SourceOrder::configured()); }

LyricsClock PlayerFollower::clock() const {
    const player::MprisPlayer* followed = model_->player();
    const double position = tracker_.position(LyricsClock::Clock::now());
    if (!followed || followed->status() != player::PlaybackStatus::playing) return LyricsClock::stoppedAt(position);
    return LyricsClock::runningFrom(position, followed->rate());
}

std::optional<std::string> PlayerFollower::playerName() const {
    const player::MprisPlayer* followed = model_->player();
    if (!followed) return std::nullopt;
    return followed->name();
}

}  // namespace quillo::desktop
