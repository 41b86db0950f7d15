#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillo::player {

// The bus names under which MPRIS players publish themselves.
inline constexpr std::string_view mprisBusPrefix = "org.mpris.MediaPlayer2.";

// The player's name in a bus name ("mpv.instance42" of "org.mpris.MediaPlayer2.mpv.instance42");
// none for a name that is not a player's.
std::optional<std::string> playerNameOf(std::string_view busName);

// Whether the player `name` is the one asked for, as `playerctl -p` matches: the same name, or
// an instance of it ("mpv" matches "mpv" and "mpv.instance42", not "mpvx").
bool playerNameMatches(std::string_view name, std::string_view wanted);

}  // namespace quillo::player
