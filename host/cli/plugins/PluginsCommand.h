#pragma once

#include "cli/Command.h"

namespace quillo::cli {

// `quillo plugins [--json]`: lists the plug-in bundles found (see --plugins) with identifier,
// name, description and version in the user's language. Bundles that cannot be loaded are
// reported on standard error. Exit 0 when every bundle loaded, 1 when one did not or no
// plug-in directory exists.
class PluginsCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    bool json_ = false;
};

}  // namespace quillo::cli
