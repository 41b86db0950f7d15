/*
 * Recognises players' bus names by their prefix and matches the rest against a wanted name.
 */
#include "player/PlayerName.h"

namespace quillo::player {

std::optional<std::string> playerNameOf(std::string_view busName) {
    if (!busName.starts_with(mprisBusPrefix) || busName.size() == mprisBusPrefix.size()) return std::nullopt;
    return std::string(busName.substr(mprisBusPrefix.size()));
}

bool playerNameMatches(std::string_view name, std::string_view wanted) {
    if (wanted.empty()) return false;
    if (name == wanted) return true;
    // Equal names have returned above, so one that starts with `wanted` is longer and the index
    // lies within it.
    return name.starts_with(wanted) && name[wanted.size()] == '.';
}

}  // namespace quillo::player
