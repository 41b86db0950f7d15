/*
 * Passes an address to the followed player and turns the result into the Done answer, at once when
 * there is no player.
 */
#include "desktop/PlayerHandOver.h"

#include "player/PlayerModel.h"

namespace quillo::desktop {

void MprisHandOver::openUri(const std::string& uri, Done done) {
    if (!model_.player()) {
        done("no player");
        return;
    }
    model_.openUri(uri, [done](const player::OpenUriResult& result) {
        done(result.opened ? std::nullopt : std::optional<std::string>(result.message));
    });
}

}  // namespace quillo::desktop
