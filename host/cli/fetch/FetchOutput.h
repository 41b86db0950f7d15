#pragma once

#include "cli/fetch/FetchProgress.h"
#include "fetch/FetchOptions.h"
#include "fetch/FetchTally.h"
#include "fetch/TrackOutcome.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace quillo::cli {

// Where a fetch run's rows and summary go: on a terminal the progress line (with the failures
// above it), else a line or a JSON object a track on standard output, each flushed as it comes.
class FetchOutput {
public:
    // The progress line counts the rows to come with a walk of its own, reading no file.
    FetchOutput(const fetch::FetchOptions& options, bool json);

    void row(const fetch::TrackOutcome& row);
    // Draws the progress line, when there is one and it is due.
    void show(const std::filesystem::path& current);
    // When the progress line is due next; never without one.
    std::chrono::steady_clock::time_point nextDue() const;
    // The counts, after "stopped by ..." when signal N stopped the run (on standard error with --json).
    void summary(int signal);

    const fetch::FetchTally& tally() const { return tally_; }
    // Whether the rows can no longer be written (a full disk): the run stops, the boundary says why.
    static bool isGone();

private:
    bool json_;
    fetch::FetchTally tally_;
    std::unique_ptr<FetchProgress> progress_;
};

}  // namespace quillo::cli
