#pragma once

#include <optional>
#include <string>

namespace quillo::desktop {

// Where the window sends a song to be played: the player it follows, asked to open the
// address (MPRIS OpenUri).
class PlayerHandOver {
public:
    virtual ~PlayerHandOver() = default;
    // Hands the address over; none when the player took it, else why not, in words for the user.
    virtual std::optional<std::string> openUri(const std::string& uri) = 0;
};

// Stands in while no player is followed: refuses every address.
class NoPlayer : public PlayerHandOver {
public:
    std::optional<std::string> openUri(const std::string&) override { return "no player"; }
};

}  // namespace quillo::desktop
