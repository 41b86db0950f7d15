#pragma once

#include "cli/Command.h"

#include <string>

namespace quillo::cli {

// `quillo url [--json] [--title T] [--timeout SECONDS] SONG_PAGE_URL`: asks the Vista plug-in
// for the playable address of the song whose page on the chart site is SONG_PAGE_URL, and
// prints it. Exit 0 when an address came, 1 when none was found, the lookup could not start,
// the plug-in could not be loaded or no answer came in time, 2 on a usage error.
class UrlCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    bool json_ = false;
    std::string title_;
    std::string songPage_;
    unsigned timeout_ = 60;
};

}  // namespace quillo::cli
