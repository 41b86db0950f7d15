#pragma once

#include "cli/Command.h"
#include "fetch/FetchOptions.h"

#include <string>
#include <vector>

namespace quillo::cli {

// `quillo fetch [OPTIONS] DIR...`: finds and keeps lyrics for every audio file below the
// folders: each track not skipped is looked up through the lyrics cache, LRCLIB and the lyrics
// site, and synced lyrics kept as STEM.lrc beside it (or in the --into tree). A progress line on
// a terminal, else a line (or with --json an object) per track, then a summary. Exit 0 when
// every track was handled (found or not), 1 when some failed, 2 on a usage error, 128 + N when
// signal N stopped it (130 for Ctrl-C, 143 for SIGTERM).
class FetchCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    bool takeSources();

    fetch::FetchOptions options_;
    std::vector<std::string> folders_;
    std::string skip_ = "synced";
    std::string sources_;
    std::string into_;
    bool json_ = false;
    bool unpacedLoopback_ = false;
};

}  // namespace quillo::cli
