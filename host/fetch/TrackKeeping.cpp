/*
 * Turns the answer of a lookup into the row reported for a track, writing a file, tags or a cache
 * note on the way. The row is started from the track's own data, then passed by reference to the
 * one method that fits the answer, which fills in result, reason and written path. A fresh row
 * counts as failed until such a method sets its result. In a dry run the same checks are made, but
 * the steps that write are left out.
 */
#include "fetch/TrackKeeping.h"

#include "fetch/LyricsEmbedder.h"

#include <chrono>

namespace quillo::fetch {
namespace {

using Result = TrackOutcome::Result;
using Found = TrackOutcome::Found;
using Site = lyrics::LyricsLookup::SiteAnswer;

// Joins the notes as "a; b"; without notes the text is empty, which missed() takes as its cue for
// a general reason.
std::string notesOf(const lyrics::LyricsLookup& lookup) {
    std::string text;
    for (const auto& note : lookup.notes) text += (text.empty() ? "" : "; ") + note;
    return text;
}

// Whether the tags hold lyrics as good as those found: only plain ones give way to synced ones
// without --overwrite.
bool holdsAsGood(LibraryTrack::TagLyrics held, bool synced) {
    return held == LibraryTrack::TagLyrics::synced || (held == LibraryTrack::TagLyrics::plain && !synced);
}

}  // namespace

TrackKeeping::TrackKeeping(const FetchOptions& options, lyrics::LyricsCache cache)
    : overwrite_(options.overwrite),
      plain_(options.plain),
      embed_(options.embed),
      dryRun_(options.dryRun),
      cache_(std::move(cache)) {}

TrackOutcome TrackKeeping::rowOf(const LibraryTrack& track) {
    TrackOutcome row;
    row.file = track.file;
    row.title = track.track.title;
    row.artist = track.track.artist();
    row.album = track.track.album;
    row.duration = std::chrono::duration<double>(track.track.length).count();
    row.namedFromFile = track.namedFromFile;
    return row;
}

// The order of the tests matters: an instrumental answer is handled before any text is looked at,
// and timed lyrics are kept whether or not --plain is given.
TrackOutcome TrackKeeping::keep(const LibraryTrack& track, const LyricsFilePlace& place,
                                const lyrics::LyricsLookup& lookup) const {
    TrackOutcome row = rowOf(track);
    if (!lookup.found) {
        missed(row, lookup);
        return row;
    }
    const lyrics::FoundLyrics& found = *lookup.found;
    row.source = found.source;
    if (found.instrumental) {
        keepInstrumental(row, track);
    } else if (found.isTimed()) {
        row.found = Found::synced;
        keepLyrics(row, track, place, found.text.text, true);
    } else if (plain_) {
        row.found = Found::plain;
        keepLyrics(row, track, place, found.text.text, false);
    } else {
        // The row says both that plain lyrics were found and that the track was missed, so the
        // tally can tell this case from finding nothing.
        row.found = Found::plain;
        row.result = Result::missed;
        row.reason = embed_ ? "only plain lyrics (--plain embeds them)" : "only plain lyrics (--plain keeps them as .txt)";
    }
    return row;
}

// The site unreachable or silent is a failure, which the next run asks again; a plain miss is
// remembered by the finder sources.
void TrackKeeping::missed(TrackOutcome& row, const lyrics::LyricsLookup& lookup) {
    // Only these two site answers make a failure. With any other, the track counts as missed, even
    // when the lookup left notes.
    const bool failed = lookup.site == Site::unreachable || lookup.site == Site::noAnswer;
    row.result = failed ? Result::failed : Result::missed;
    row.reason = notesOf(lookup);
    if (row.reason.empty()) row.reason = lookup.site == Site::notAsked ? "no lyrics source has them" : "not found";
}

// Embedding takes the place of the file altogether: with --embed no .lrc or .txt is written, and
// `place` goes unused.
void TrackKeeping::keepLyrics(TrackOutcome& row, const LibraryTrack& track, const LyricsFilePlace& place,
                              const std::string& text, bool synced) const {
    if (embed_) {
        keepInTags(row, track, text, synced);
    } else {
        keepFile(row, place, synced ? ".lrc" : ".txt", text);
    }
}

void TrackKeeping::keepFile(TrackOutcome& row, const LyricsFilePlace& place, std::string_view extension,
                            const std::string& text) const {
    const auto file = place.file(extension);
    // Set ahead of the checks so that a dry run names its target too; the paths that end in
    // skipped or failed clear it again.
    row.written = file;
    // Asks isWritten, not has: with --into, a file beside the track does not stop one from being
    // written in the other tree.
    if (!overwrite_ && place.isWritten(extension)) {
        row.result = Result::skipped;
        row.written.reset();
        row.reason = file.filename().string() + " is there already (--overwrite replaces it)";
        return;
    }
    // Comes after the check for an existing file, so a dry run reports skipped where a real run
    // would.
    if (dryRun_) {
        row.result = Result::saved;
        row.reason = "dry run: nothing written";
        return;
    }
    // The overwrite flag is passed on although it was tested above, so a file that appears in
    // between is still kept when --overwrite is off.
    if (auto problem = place.write(extension, text, overwrite_)) {
        row.result = Result::failed;
        row.written.reset();
        row.reason = *problem;
        return;
    }
    row.result = Result::saved;
}

// Goes by the lyrics noted in `track` when it was read, not by a fresh look at the file. Held
// plain lyrics give way to synced ones; any other held lyrics stay unless --overwrite is given.
void TrackKeeping::keepInTags(TrackOutcome& row, const LibraryTrack& track, const std::string& text, bool synced) const {
    if (!overwrite_ && holdsAsGood(track.tagLyrics, synced)) {
        row.result = Result::skipped;
        row.reason = "its tags hold lyrics already (--overwrite replaces them)";
        return;
    }
    // With embedding the file written is the track itself. It is set only after the skip test, so
    // just a failure has to clear it.
    row.written = track.file;
    if (dryRun_) {
        row.result = Result::embedded;
        row.reason = "dry run: nothing written";
        return;
    }
    const EmbedOutcome outcome = LyricsEmbedder::embed(track.file, text, synced);
    row.result = outcome.written ? Result::embedded : Result::failed;
    if (!outcome.written) {
        row.written.reset();
        row.reason = outcome.reason;
    }
}

// No lyrics are written here, so `written` stays empty. The result is instrumental even when the
// cache cannot take the note; the row's reason then tells of it.
void TrackKeeping::keepInstrumental(TrackOutcome& row, const LibraryTrack& track) const {
    row.found = Found::instrumental;
    row.result = Result::instrumental;
    std::string error;
    // The dry run test comes first, so the cache is not touched in a dry run.
    if (!dryRun_ && !cache_.rememberInstrumental(track.track, error)) row.reason = "not noted in the cache: " + error;
}

}  // namespace quillo::fetch
