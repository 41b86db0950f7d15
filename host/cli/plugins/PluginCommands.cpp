#include "cli/plugins/ChartsCommand.h"
#include "cli/plugins/FindCommand.h"
#include "cli/plugins/PluginsCommand.h"
#include "cli/plugins/PublishCommand.h"
#include "cli/plugins/UrlCommand.h"

#include <type_traits>

// The commands that talk to the plug-ins, for the program that loads this part.
extern "C" quillo::cli::Command* quillo_plugins_command(std::string_view name) {
    using namespace quillo::cli;
    if (name == "plugins") return new PluginsCommand;
    if (name == "find") return new FindCommand;
    if (name == "charts") return new ChartsCommand;
    if (name == "url") return new UrlCommand;
    if (name == "publish") return new PublishCommand;
    return nullptr;
}
static_assert(std::is_same_v<decltype(quillo_plugins_command), quillo::cli::MakeCommand>);
