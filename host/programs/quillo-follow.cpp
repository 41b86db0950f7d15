// `quillo follow`: the lyrics of what the music player plays, in the terminal.
#include "cli/QuilloCommand.h"
#include "cli/follow/FollowCommand.h"

namespace {

quillo::cli::Command* made(std::string_view name) { return name == "follow" ? new quillo::cli::FollowCommand : nullptr; }

}  // namespace

int main(int argc, char** argv) { return quillo::cli::run(argc, argv, made); }
