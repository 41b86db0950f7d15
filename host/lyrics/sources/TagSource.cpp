/*
 * Finds timed lyrics in the tags of a track's local file. The file is opened once, and that
 * descriptor serves both to recognise it among the readings kept and to read its tags when it is
 * new. A refusal is kept like any other reading, so a refused file is not read again while
 * unchanged, yet each lookup is told why it was skipped.
 */
#include "lyrics/sources/TagSource.h"

#include "lyrics/sources/FileURL.h"
#include "lyrics/LrcText.h"
#include "lyrics/sources/RegularFile.h"
#include "platform/part/SharedPart.h"
#include "platform/text/UTF8.h"

#include <algorithm>

namespace quillo::lyrics {
namespace {

constexpr size_t keptReadings = 4;

// The change time is compared as well because a tag editor can put the modification time back
// after writing, and a rewrite may leave the size as it was.
bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The first of the texts that is timed LRC text of a sane size.
std::optional<FoundLyrics> firstTimed(std::vector<TagLyrics::Text> texts, std::string_view source,
                                      const std::filesystem::path& audio, LyricsLookup& lookup) {
    // A text that is too large, unreadable or untimed does not end the search; the next one is
    // tried. Only the size is worth a note.
    for (auto& [origin, text] : texts) {
        if (text.size() > LrcText::maxBytes) {
            lookup.note("skipped the " + origin + " lyrics of " + audio.string() + ": larger than " +
                        std::to_string(LrcText::maxBytes / 1024) + " KiB");
            continue;
        }
        // Only UTF-8 text leaves a source, whatever a tag's encoding gave.
        const bool readable = platform::isValidUTF8(text) && LrcText::isText(text);
        auto lyrics = readable ? LrcText::timed(text, LrcText::Origin::own) : nullptr;
        if (!lyrics) continue;
        return FoundLyrics(std::string(source), origin + " of " + audio.string(), {std::move(text), "UTF-8", false},
                           std::move(lyrics));
    }
    return std::nullopt;
}

}  // namespace

const TagSource::Reading& TagSource::readingOf(int descriptor) {
    Reading reading{};
    ::fstat(descriptor, &reading.file);
    const auto known = std::find_if(readings_.begin(), readings_.end(),
                                    [&](const Reading& kept) { return isSameFile(kept.file, reading.file); });
    // A hit does not move to the front, so the order is that of reading and not of use.
    if (known != readings_.end()) return *known;
    // The tags part is loaded when a track's tags are first read: most lyrics come from elsewhere.
    static auto* const read = platform::SharedPart::named("tags").function<decltype(quillo_tags_read)>("quillo_tags_read");
    read(descriptor, &reading.tags);
    // The oldest goes before the new one is added, so no more than four are held. The reference
    // returned may end with a later call, once its reading is dropped.
    if (readings_.size() == keptReadings) readings_.pop_back();
    readings_.push_front(std::move(reading));
    return readings_.front();
}

std::optional<FoundLyrics> TagSource::lyricsFor(const TrackInfo& track, LyricsLookup& lookup) {
    const auto audio = FileURL::trackPath(track, lookup);
    if (!audio) return std::nullopt;
    const RegularFile file = RegularFile::open(*audio);
    if (!file.isOpen()) {
        lookup.note(file.missing() ? "the track's file " + audio->string() + " is missing" : file.error());
        return std::nullopt;
    }
    const Reading& reading = readingOf(file.descriptor());
    if (reading.tags.refusal) {
        lookup.note("skipped the tags of " + audio->string() + ": " + *reading.tags.refusal);
        return std::nullopt;
    }
    // firstTimed takes the texts by value and moves from its own copy, which leaves the kept
    // reading whole for the next lookup.
    return firstTimed(reading.tags.texts, name(), *audio, lookup);
}

}  // namespace quillo::lyrics
