#pragma once

#include "cli/Command.h"

#include <string>

namespace quillo::cli {

// `quillo publish FILE --title T --artist A --album AL --duration S [--yes]`: shares LRC lyrics
// with LRCLIB (LrclibURLBase): shows what it will send, asks on a terminal unless --yes, then
// solves the server's proof of work and publishes. Exit 0 when published, 1 when the lyrics
// could not be read or sent, the server refused them or the user said no, 2 on a usage error
// (also for no --yes without a terminal to ask on).
class PublishCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    bool confirmed(const std::string& base) const;

    std::string file_, title_, artist_, album_;
    double duration_ = 0;
    bool yes_ = false;
};

}  // namespace quillo::cli
