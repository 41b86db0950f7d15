// `quillo fetch`: lyrics for a whole music folder.
#include "cli/QuilloCommand.h"
#include "cli/fetch/FetchCommand.h"

namespace {

quillo::cli::Command* made(std::string_view name) { return name == "fetch" ? new quillo::cli::FetchCommand : nullptr; }

}  // namespace

int main(int argc, char** argv) { return quillo::cli::run(argc, argv, made); }
