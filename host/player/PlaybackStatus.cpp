/*
 * Maps playback states to their MPRIS words and back through one table, so that both directions
 * agree.
 */
#include "player/PlaybackStatus.h"

#include <array>
#include <utility>

namespace quillo::player {
namespace {

// A new state needs a row here, or playbackStatusName gives "Stopped" for it.
constexpr std::array<std::pair<PlaybackStatus, std::string_view>, 3> names = {{
    {PlaybackStatus::stopped, "Stopped"},
    {PlaybackStatus::paused, "Paused"},
    {PlaybackStatus::playing, "Playing"},
}};

}  // namespace

std::optional<PlaybackStatus> playbackStatusNamed(std::string_view text) {
    for (const auto& [status, name] : names) {
        // The match is exact: "playing" in lower case gives none.
        if (name == text) return status;
    }
    return std::nullopt;
}

std::string_view playbackStatusName(PlaybackStatus status) {
    for (const auto& [each, name] : names) {
        if (each == status) return name;
    }
    return "Stopped";
}

}  // namespace quillo::player
