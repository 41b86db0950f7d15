#pragma once

#include <optional>
#include <string_view>

namespace quillo::player {

// A player's MPRIS PlaybackStatus.
enum class PlaybackStatus { stopped, paused, playing };

// "Playing", "Paused" or "Stopped" as the player sends it; none for anything else.
std::optional<PlaybackStatus> playbackStatusNamed(std::string_view text);
// The same words back, for messages.
std::string_view playbackStatusName(PlaybackStatus status);

}  // namespace quillo::player
