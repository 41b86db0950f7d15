/*
 * Drives the lookups over the folders in steps that the caller repeats. A step first keeps and
 * reports the answers that came, then draws entries from the walk while a slot is free. An entry
 * either ends at once as a reported row, when it is unreadable or skipped, or holds a slot until
 * its chain answers. The chain's callback just stores the answer in the slot; collect() later
 * writes it, frees the slot and reports the row.
 */
#include "fetch/FetchRun.h"

#include <algorithm>

namespace quillo::fetch {

// One lookup at a time on a chain of its own.
struct FetchRun::Slot {
    lyrics::LyricsChain chain;
    std::optional<LibraryTrack> track;  // the one looked up; none while free
    std::optional<LyricsFilePlace> place;
    std::optional<lyrics::LyricsLookup> answer;  // once it came

    Slot(const std::vector<std::string>& sources, const lyrics::LyricsChain::Settings& settings)
        : chain(sources, settings) {}
};

FetchRun::FetchRun(const FetchOptions& options, const lyrics::LyricsChain::Settings& settings, Report report)
    : options_(options),
      report_(std::move(report)),
      skip_(options, lyrics::LyricsCache(settings.cacheDirectory)),
      keeping_(options, lyrics::LyricsCache(settings.cacheDirectory)) {
    // Zero jobs still make one slot: without a free slot step() takes nothing, and the run would
    // never come to its end.
    for (size_t i = 0; i < std::max<size_t>(options.jobs, 1); ++i) {
        slots_.push_back(std::make_unique<Slot>(options.sources, settings));
    }
}

FetchRun::~FetchRun() { stop(); }

void FetchRun::step(size_t batch) {
    collect();
    // The slot is checked before an entry is drawn, since a drawn entry cannot be put back.
    // Skipped and unreadable entries count towards the batch too, so a step over many of them
    // still returns to the caller's loop.
    for (size_t taken = 0; taken < batch && !walked_ && freeSlot(); ++taken) {
        if (auto entry = nextEntry()) take(*entry);
        collect();  // a lookup the cache answered at once
    }
}

bool FetchRun::hasWork() const {
    const bool answered = std::any_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->answer.has_value(); });
    const bool idle = std::any_of(slots_.begin(), slots_.end(), [](const auto& slot) { return !slot->track; });
    // With every slot busy and no answer in, there is nothing to do until a callback comes, even
    // if files remain.
    return answered || (idle && !walked_);
}

bool FetchRun::isOver() const {
    return walked_ && std::none_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->track.has_value(); });
}

void FetchRun::stop() {
    // Keeps a later step() from drawing entries; with the slots emptied below, isOver() then
    // holds.
    walked_ = true;
    walk_.reset();
    for (auto& slot : slots_) {
        slot->chain.cancel();
        slot->track.reset();
        slot->answer.reset();
    }
}

void FetchRun::collect() {
    for (auto& slot : slots_) {
        if (!slot->answer) continue;
        const TrackOutcome row = keeping_.keep(*slot->track, *slot->place, *slot->answer);
        // The row is a copy, so the slot can be emptied before the report, and a callback that
        // asks isOver() finds this track done.
        slot->track.reset();
        slot->place.reset();
        slot->answer.reset();
        report_(row);
    }
}

std::optional<LibraryWalk::Entry> FetchRun::nextEntry() {
    while (!walked_) {
        if (!walk_) {
            if (nextRoot_ == options_.folders.size()) {
                walked_ = true;
                break;
            }
            // Each folder gets a walk of its own, so that root_ names the folder an entry came
            // from when take() needs it.
            root_ = options_.folders[nextRoot_++];
            walk_.emplace(std::vector{root_}, LibraryWalk::Options{options_.followLinks});
        }
        if (auto entry = walk_->next()) return entry;
        walk_.reset();
    }
    return std::nullopt;
}

void FetchRun::take(const LibraryWalk::Entry& entry) {
    current_ = entry.path;
    TrackOutcome row;
    row.file = entry.path;
    row.reason = entry.problem;
    if (!entry.problem.empty()) return report_(row);
    // A file given by itself lies in the folder that holds it.
    const std::filesystem::path root = entry.path == root_ ? root_.parent_path() : root_;
    auto track = LibraryTrack::read(entry.path, root, row.reason);
    if (!track) return report_(row);
    LyricsFilePlace place(entry.path, root, options_.into);
    if (auto reason = skip_.reason(*track, place)) {
        row = TrackKeeping::rowOf(*track);
        row.result = TrackOutcome::Result::skipped;
        row.reason = std::move(*reason);
        return report_(row);
    }
    startLookUp(std::move(*track), std::move(place));
}

void FetchRun::startLookUp(LibraryTrack track, LyricsFilePlace place) {
    // Needs a free slot: step() has checked for one before drawing the entry, and nothing fills it
    // in between.
    Slot& slot = *freeSlot();
    lyrics::TrackInfo asked = track.track;
    if (track.compilation) asked.album.clear();  // a compilation's album is not the song's
    // Track and place are set before the lookup starts, because the answer can come within
    // lookUp() and collect() reads all three together. The callback may hold the slot by
    // reference, as slots_ does not change after the constructor.
    slot.track = std::move(track);
    slot.place = std::move(place);
    slot.chain.lookUp(asked, [&slot](lyrics::LyricsLookup lookup) { slot.answer = std::move(lookup); });
}

FetchRun::Slot* FetchRun::freeSlot() {
    const auto found = std::find_if(slots_.begin(), slots_.end(), [](const auto& slot) { return !slot->track; });
    return found == slots_.end() ? nullptr : found->get();
}

}  // namespace quillo::fetch
