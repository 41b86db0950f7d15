// `quillo demo`: every road against the sample site, started in this process.
#include "cli/QuilloCommand.h"
#include "cli/demo/DemoCommand.h"

namespace {

quillo::cli::Command* made(std::string_view name) { return name == "demo" ? new quillo::cli::DemoCommand : nullptr; }

}  // namespace

int main(int argc, char** argv) { return quillo::cli::run(argc, argv, made); }
