/*
 * Counts each track's outcome and reports it in one of three ways fixed at construction: JSON
 * objects, text lines or a progress line. row() feeds the tally that show() draws from and
 * summary() prints at the end.
 */
#include "cli/fetch/FetchOutput.h"

#include "cli/fetch/FetchRows.h"
#include "fetch/LibraryWalk.h"
#include "terminal/TerminalSession.h"

#include <csignal>
#include <iostream>

namespace quillo::cli {
namespace {

size_t rowsIn(const fetch::FetchOptions& options) {
    fetch::LibraryWalk walk(options.folders, {options.followLinks});
    size_t count = 0;
    while (walk.next()) ++count;
    return count;
}

}  // namespace

FetchOutput::FetchOutput(const fetch::FetchOptions& options, bool json) : json_(json) {
    // The extra walk is made only when a progress line needs its total; a null progress_ marks the
    // other two modes from here on.
    if (!json && TerminalSession::isAvailable()) progress_ = std::make_unique<FetchProgress>(rowsIn(options));
}

void FetchOutput::row(const fetch::TrackOutcome& row) {
    tally_.add(row);
    if (json_) {
        std::cout << FetchRows::json(row) << std::endl;
    } else if (!progress_) {
        std::cout << FetchRows::line(row) << std::endl;
    } else if (row.result == fetch::TrackOutcome::Result::failed) {
        // Other results appear only in the progress line's counts.
        progress_->above(FetchRows::line(row));
    }
}

void FetchOutput::show(const std::filesystem::path& current) {
    if (progress_) progress_->update(tally_, current);
}

std::chrono::steady_clock::time_point FetchOutput::nextDue() const {
    return progress_ ? progress_->nextDue() : std::chrono::steady_clock::time_point::max();
}

void FetchOutput::summary(int signal) {
    if (progress_) progress_->clear();
    // With JSON, standard output keeps to one object a line, so a parser never meets the summary.
    std::ostream& out = json_ ? std::cerr : std::cout;
    if (signal != 0) out << "quillo fetch: stopped by " << (signal == SIGINT ? "Ctrl-C" : "SIGTERM") << "; the next run goes on\n";
    out << tally_.summary() << '\n';
    out.flush();
}

bool FetchOutput::isGone() { return !std::cout; }

}  // namespace quillo::cli
