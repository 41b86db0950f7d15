/*
 * Asks the followed player to open an address and reports how that ended. openUri passes the
 * request on, taken starts the wait and its timer once the player accepts, and noticed compares
 * the player's track and status with the address waited for. A wait ends in finish, whether the
 * song plays, is refused, is replaced or is late.
 */
#include "desktop/PlayerHandOver.h"

#include "player/PlayerModel.h"
#include "services/Translation.h"

#include <glib.h>

namespace quillo::desktop {

MprisHandOver::~MprisHandOver() {
    *alive_ = false;
    if (timeoutId_) g_source_remove(timeoutId_);
}

void MprisHandOver::openUri(const std::string& uri, Done done) {
    if (!model_.player()) {
        done(tr("no player"));
        return;
    }
    model_.openUri(uri, [this, alive = alive_, uri, done](const player::OpenUriResult& result) {
        if (!*alive) return;
        if (!result.opened) return done(result.message);
        taken(uri, done);
    });
}

void MprisHandOver::taken(const std::string& uri, Done done) {
    // An earlier song still waited: this one took its place.
    if (done_) finish(tr("another song was handed over"));
    waitingFor_ = uri;
    told_ = false;
    const player::MprisPlayer* player = model_.player();
    stoppedBefore_ = player && player->status() == player::PlaybackStatus::stopped;
    done_ = std::move(done);
    timeoutId_ = g_timeout_add_seconds(startSeconds, late, this);
    // The player may have told or even started the address before its answer came, and no further
    // change need follow, so its state is looked at now.
    noticed();
}

void MprisHandOver::noticed() {
    if (!done_) return;
    const player::MprisPlayer* player = model_.player();
    if (!player) return finish(tr("the player went away"));
    if (const auto refused = refusal(*player)) return finish(refused);
    if (plays(*player)) finish(std::nullopt);
}

// Why the player cannot play the address any more, once it has told it as its track.
std::optional<std::string> MprisHandOver::refusal(const player::MprisPlayer& player) {
    const bool told = player.track().url == waitingFor_;
    if (!told) {
        if (told_) return tr("the player moved on without playing it");
        return std::nullopt;
    }
    told_ = true;
    if (player.status() == player::PlaybackStatus::stopped && !stoppedBefore_)
        return tr("the player stopped without playing it");
    return std::nullopt;
}

bool MprisHandOver::plays(const player::MprisPlayer& player) const {
    const player::PlayerTrack& track = player.track();
    // A known length, or a title other than the file name, is the sign that the file was opened.
    // Without this test the last track's playing status would pass for the new one's.
    const bool opened = track.length || !track.hasFileNameForTitle();
    return track.url == waitingFor_ && opened && player.status() == player::PlaybackStatus::playing;
}

void MprisHandOver::finish(const std::optional<std::string>& refused) {
    if (timeoutId_) g_source_remove(timeoutId_);
    timeoutId_ = 0;
    // The wait is cleared before the call, so done may hand over another song at once. A
    // moved-from function has no specified state, hence the null that noticed tests for.
    Done done = std::move(done_);
    done_ = nullptr;
    waitingFor_.clear();
    done(refused);
}

int MprisHandOver::late(void* data) {
    auto* self = static_cast<MprisHandOver*>(data);
    // Returning G_SOURCE_REMOVE ends this timer, so the id is dropped first and finish has nothing
    // to remove.
    self->timeoutId_ = 0;
    self->finish(tr("the player took the address but did not start it within {} s", {std::to_string(startSeconds)}));
    return G_SOURCE_REMOVE;
}

}  // namespace quillo::desktop
