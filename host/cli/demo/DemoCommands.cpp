#include "cli/demo/DemoCommand.h"

#include <type_traits>

// `quillo demo`, for the program that loads this part.
extern "C" quillo::cli::Command* quillo_demo_command(std::string_view name) {
    return name == "demo" ? new quillo::cli::DemoCommand : nullptr;
}
static_assert(std::is_same_v<decltype(quillo_demo_command), quillo::cli::MakeCommand>);
