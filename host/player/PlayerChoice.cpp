/*
 * Picks the player to follow by narrowing the list to candidates and then trying the rules in
 * turn, the first that fits ending the search. It keeps no state: the current player is an
 * argument, and who began to play last comes from playingSince.
 */
#include "player/PlayerChoice.h"

#include "player/MprisPlayer.h"
#include "player/PlayerName.h"

#include <algorithm>

namespace quillo::player {
namespace {

bool isPlaying(const MprisPlayer* player) { return player->status() == PlaybackStatus::playing; }

}  // namespace

const MprisPlayer* choosePlayer(const std::vector<const MprisPlayer*>& players, const MprisPlayer* current,
                                std::string_view wanted) {
    std::vector<const MprisPlayer*> candidates;
    for (const auto* player : players) {
        if (player->isKnown() && (wanted.empty() || playerNameMatches(player->name(), wanted)))
            candidates.push_back(player);
    }
    if (candidates.empty()) return nullptr;
    // This compares addresses only. The current player is looked into only once it is found here,
    // so null or one that no longer counts falls through to the others.
    const bool currentCounts = std::find(candidates.begin(), candidates.end(), current) != candidates.end();
    if (currentCounts && isPlaying(current)) return current;

    const MprisPlayer* latest = nullptr;
    for (const auto* player : candidates) {
        // Of two that began to play at orders 4 and 9, the one at 9 is kept.
        if (isPlaying(player) && (!latest || player->playingSince() > latest->playingSince())) latest = player;
    }
    if (latest) return latest;
    if (currentCounts) return current;
    auto paused = std::find_if(candidates.begin(), candidates.end(),
                               [](const auto* player) { return player->status() == PlaybackStatus::paused; });
    return paused != candidates.end() ? *paused : candidates.front();
}

}  // namespace quillo::player
