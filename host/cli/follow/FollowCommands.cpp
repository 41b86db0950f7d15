#include "cli/follow/FollowCommand.h"

#include <type_traits>

// `quillo follow`, for the program that loads this part.
extern "C" quillo::cli::Command* quillo_follow_command(std::string_view name) {
    return name == "follow" ? new quillo::cli::FollowCommand : nullptr;
}
static_assert(std::is_same_v<decltype(quillo_follow_command), quillo::cli::MakeCommand>);
