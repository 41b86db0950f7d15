#pragma once

#include "cli/Command.h"
#include "plugins/LookupStatus.h"

#include <string>

class TRVRecommendNode;

namespace quillo::cli {

// `quillo charts [--json] [--no-artwork] [--artwork-dir DIR] [--timeout SECONDS]`: reads the
// four region charts with the Vista plug-in and prints the tree of regions and songs; each
// region read and each artist page of the artwork walk is shown on standard error. Exit 0 when
// the tree came, 1 when the chart walk failed or could not start, the plug-in could not be
// loaded, no answer came in time or the artworks could not be written, 2 on a usage error.
class ChartsCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    // Whether the chart walk answered; else says why it did not.
    bool answered(LookupStatus status) const;
    // Writes the artworks when asked to, then prints the tree; the exit code.
    int report(const TRVRecommendNode& root) const;

    bool json_ = false;
    bool noArtwork_ = false;
    std::string artworkDirectory_;
    unsigned timeout_ = 120;
};

}  // namespace quillo::cli
