// The commands that talk to the plug-ins.
#include "cli/QuilloCommand.h"
#include "cli/plugins/ChartsCommand.h"
#include "cli/plugins/FindCommand.h"
#include "cli/plugins/PluginsCommand.h"
#include "cli/plugins/PublishCommand.h"
#include "cli/plugins/UrlCommand.h"

namespace {

// The match is exact and case-sensitive, and a name outside these five gives null. Each match
// makes a new object, handed to the caller as a raw pointer; nothing here keeps or deletes it.
quillo::cli::Command* made(std::string_view name) {
    using namespace quillo::cli;
    if (name == "plugins") return new PluginsCommand;
    if (name == "find") return new FindCommand;
    if (name == "charts") return new ChartsCommand;
    if (name == "url") return new UrlCommand;
    if (name == "publish") return new PublishCommand;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) { return quillo::cli::run(argc, argv, made); }
