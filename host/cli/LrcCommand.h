#pragma once

#include "cli/Command.h"
#include "cli/TextFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TRVLyrics;

namespace CLI {
class Option;
}

namespace quillo::cli {

// `quillo lrc [--offset SECONDS] [--json] FILE...`: parses each LRC file into a lyrics document of
// its own and prints its active lines (under a "==> FILE <==" heading when there are several), or
// the whole document as JSON (an array of them, in order, for several files); any greeting lines
// due are shown with them. Exit 0 when every parse succeeded, 1 when a text was refused (the
// state's key on standard error), 2 when a FILE is unreadable (then nothing is shown).
class LrcCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    // Every FILE, or none (with the reason on standard error) when one cannot be read.
    std::optional<std::vector<TextFile>> readFiles() const;
    // Parses with --offset when given, else with the text's own offset tag.
    bool parse(TRVLyrics& lyrics) const;
    // The active lines of the FILE at the index (under its heading when there are several), or
    // the state's key on standard error when its text was refused.
    void printDocument(const TRVLyrics& lyrics, bool parsed, size_t index) const;

    std::vector<std::string> paths_;
    double offset_ = 0.0;
    CLI::Option* offsetOption_ = nullptr;
    bool json_ = false;
};

}  // namespace quillo::cli
