#pragma once

#include <string_view>
#include <vector>

namespace quillo::player {

class MprisPlayer;

// Which player to follow among `players` (in the order they appeared), given the one followed
// so far (or null) and the name asked for (empty: any). Only players whose properties are known
// and whose name matches count. One that plays wins, the one followed first among them, else
// the one that began to play last; when none plays, the one followed stays, else the first
// paused one, else the first one. Null when none counts.
const MprisPlayer* choosePlayer(const std::vector<const MprisPlayer*>& players, const MprisPlayer* current,
                                std::string_view wanted);

}  // namespace quillo::player
