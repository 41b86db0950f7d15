#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The known name closest to a mistyped one (fewest letters added, removed or changed, letter
// case aside), when it is close enough to be what was meant: at most a third of its letters off,
// and at least two allowed. None when nothing is that close.
std::optional<std::string> nearestName(std::string_view name, std::span<const std::string_view> known);

}  // namespace platform
