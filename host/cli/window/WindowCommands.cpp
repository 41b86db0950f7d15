#include "cli/window/WindowCommand.h"

#include <type_traits>

// `quillo window`, for the program that loads this part.
extern "C" quillo::cli::Command* quillo_desktop_command(std::string_view name) {
    return name == "window" ? new quillo::cli::WindowCommand : nullptr;
}
static_assert(std::is_same_v<decltype(quillo_desktop_command), quillo::cli::MakeCommand>);
