#pragma once

#include "cli/Command.h"

#include <string>

namespace quillo::cli {

// `quillo find [--json] [--timeout SECONDS] TITLE ARTIST`: searches the lyrics site with the
// Mercury plug-in and prints the lyrics found for the song (with any greeting lines due) and
// every candidate; progress goes to standard error. Exit 0 when the plug-in answered (found or not), 1 when the search could
// not start, the plug-in could not be loaded or no answer came in time, 2 on a usage error.
class FindCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    std::string title_;
    std::string artist_;
    unsigned timeout_ = 60;
    bool json_ = false;
};

}  // namespace quillo::cli
