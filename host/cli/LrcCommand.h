#pragma once

#include "cli/Command.h"

#include <string>

namespace CLI {
class Option;
}

namespace quillo::cli {

// `quillo lrc [--offset SECONDS] [--json] FILE`: parses an LRC file into a lyrics document and
// prints its active lines, or the whole document as JSON. Exit 0 when the parse succeeded, 1
// when the text was refused (the state's key on standard error), 2 when FILE is unreadable.
class LrcCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    std::string path_;
    double offset_ = 0.0;
    CLI::Option* offsetOption_ = nullptr;
    bool json_ = false;
};

}  // namespace quillo::cli
