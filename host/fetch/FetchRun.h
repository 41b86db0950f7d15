#pragma once

#include "fetch/FetchOptions.h"
#include "fetch/LibraryWalk.h"
#include "fetch/SkipCheck.h"
#include "fetch/TrackKeeping.h"
#include "fetch/TrackOutcome.h"
#include "lyrics/sources/LyricsChain.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillo::fetch {

// One run over the library: the folders walked one file at a time, each track read, skipped or
// looked up through the lyrics sources (at most `jobs` lookups at once, each on a chain of its
// own, answering from the run loop), and what was found kept. Only the tracks being looked up
// are held, so memory stays flat however large the library. The caller runs the loop between
// the steps. Main thread only.
class FetchRun {
public:
    using Report = std::function<void(const TrackOutcome& row)>;

    // `report` is told each track's row once it is done, in the order they finish.
    FetchRun(const FetchOptions& options, const lyrics::LyricsChain::Settings& settings, Report report);
    ~FetchRun();  // cancels the lookups under way
    FetchRun(const FetchRun&) = delete;
    FetchRun& operator=(const FetchRun&) = delete;

    // Keeps the answers that came, then takes tracks from the walk (at most `batch` of them)
    // while a lookup can start; the tracks that need none are reported at once.
    void step(size_t batch = 64);
    // Whether step() has work: an answer came, or a track can be taken.
    bool hasWork() const;
    // Whether every track was taken and every lookup answered.
    bool isOver() const;
    // Takes no more tracks and ends the lookups under way without a row; the writes of a
    // step are over before it returns, so none is left half done.
    void stop();

    // The file the run is at: the one taken last. Empty before the first.
    const std::filesystem::path& current() const { return current_; }

private:
    struct Slot;

    void collect();
    void take(const LibraryWalk::Entry& entry);
    void startLookUp(LibraryTrack track, LyricsFilePlace place);
    std::optional<LibraryWalk::Entry> nextEntry();
    Slot* freeSlot();

    FetchOptions options_;
    Report report_;
    SkipCheck skip_;
    TrackKeeping keeping_;
    std::vector<std::unique_ptr<Slot>> slots_;
    size_t nextRoot_ = 0;
    std::filesystem::path root_;  // the folder being walked
    std::optional<LibraryWalk> walk_;
    bool walked_ = false;  // every folder walked to its end
    std::filesystem::path current_;
};

}  // namespace quillo::fetch
