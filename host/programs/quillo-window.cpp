// `quillo window`: the desktop window (GTK).
#include "cli/QuilloCommand.h"
#include "cli/window/WindowCommand.h"

namespace {

quillo::cli::Command* made(std::string_view name) { return name == "window" ? new quillo::cli::WindowCommand : nullptr; }

}  // namespace

int main(int argc, char** argv) { return quillo::cli::run(argc, argv, made); }
