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
    done_ = std::move(done);
    timeoutId_ = g_timeout_add_seconds(startSeconds, late, this);
    noticed();
}

void MprisHandOver::noticed() {
    if (!done_) return;
    const player::MprisPlayer* player = model_.player();
    if (!player) return finish(tr("the player went away"));
    if (player->track().url == waitingFor_ && player->status() == player::PlaybackStatus::playing) finish(std::nullopt);
}

void MprisHandOver::finish(const std::optional<std::string>& refused) {
    if (timeoutId_) g_source_remove(timeoutId_);
    timeoutId_ = 0;
    Done done = std::move(done_);
    done_ = nullptr;
    waitingFor_.clear();
    done(refused);
}

int MprisHandOver::late(void* data) {
    auto* self = static_cast<MprisHandOver*>(data);
    self->timeoutId_ = 0;
    self->finish(tr("the player took the address but did not start it within {} s", {std::to_string(startSeconds)}));
    return G_SOURCE_REMOVE;
}

}  // namespace quillo::desktop
