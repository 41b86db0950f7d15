/*
 * Embeds lyrics by changing a copy of the audio file and putting it in place only if every check
 * passes. embed() first judges the lyrics, then makes the copy, takes a print of the original's
 * other tags and audio properties, writes the copy's tags and reads the copy back from its
 * descriptor. The lyrics must come back, the print must be the same and the audio payload must
 * show no difference. Each step returns a reason when it refuses, and leaving before commit() lets
 * SiblingCopy remove the copy.
 */
#include "fetch/tags/TagEmbedder.h"

#include "fetch/tags/AudioPayload.h"
#include "fetch/tags/SiblingCopy.h"
#include "fetch/tags/TagPrint.h"
#include "fetch/tags/TagWriter.h"
#include "lyrics/LrcText.h"
#include "lyrics/sources/tags/TagBound.h"
#include "lyrics/sources/tags/TagLyrics.h"
#include "platform/text/UTF8.h"

#include <taglib/fileref.h>
#include <taglib/tfilestream.h>

#include <unistd.h>

#include <cmath>
#include <memory>

namespace quillo::fetch {
namespace {

using TimedLines = std::vector<TagWriter::TimedLine>;

// An audio file as TagLib reads it from a descriptor of ours, within the bound on tags.
class TaggedFile {
public:
    // The stream closes the descriptor it is given, so it gets a duplicate and the one SiblingCopy
    // owns stays open.
    TaggedFile(int descriptor, bool writable)
        : stream_(std::make_unique<TagLib::FileStream>(::dup(descriptor), !writable)) {
        // The bound is checked before TagLib parses the tags. Each later step runs only while
        // nothing has refused, so the first reason is the one kept.
        refusal_ = lyrics::TagBound::refusal(*stream_);
        if (!refusal_) ref_ = TagLib::FileRef(stream_.get(), true, TagLib::AudioProperties::Average);
        if (!refusal_ && (ref_.isNull() || !ref_.audioProperties())) refusal_ = "TagLib reads no audio in it";
        if (!refusal_) format_ = TagWriter::formatOf(*ref_.file());
        if (!refusal_ && !format_) refusal_ = "lyrics are embedded only into MP3, FLAC, Ogg Vorbis, Opus and MP4 files";
    }

    const std::optional<std::string>& refusal() const { return refusal_; }
    // file() and format() may be called only when refusal() is empty; otherwise the reference or
    // the format may not be set.
    TagLib::File& file() const { return *ref_.file(); }
    AudioFormat format() const { return *format_; }

private:
    std::unique_ptr<TagLib::FileStream> stream_;  // outlives the reference, which reads from it
    TagLib::FileRef ref_;
    std::optional<std::string> refusal_;
    std::optional<AudioFormat> format_;
};

// Checked before the file is touched. Timed lines are required only for synced lyrics; for plain
// ones the list is empty by design.
std::optional<std::string> lyricsRefusal(const std::string& lyrics, bool synced, const TimedLines& lines) {
    if (lyrics.empty()) return "there are no lyrics to embed";
    if (lyrics.size() > lyrics::LrcText::maxBytes) return "the lyrics are larger than 1 MiB";
    if (!platform::isValidUTF8(lyrics) || !lyrics::LrcText::isText(lyrics)) return "the lyrics are not text";
    if (synced && lines.empty()) return "the lyrics have no timed lines";
    return std::nullopt;
}

// Texts must match exactly, times within 10 ms: a line written at 1234 ms and read back as 1230
// passes, one read back as 1250 does not.
bool sameLines(const TimedLines& a, const TimedLines& b) {
    constexpr long clockStep = 10;  // LRC's times are in hundredths of a second
    if (a.size() != b.size()) return false;
    for (size_t index = 0; index < a.size(); ++index) {
        if (a[index].text != b[index].text) return false;
        if (std::labs(long(a[index].milliseconds) - long(b[index].milliseconds)) > clockStep) return false;
    }
    return true;
}

// Whether the copy's tags give the lyrics back as TagLyrics reads them: the text once, in
// its field; for MP3 the timed lines too, or no timed lines for plain lyrics.
std::optional<std::string> readBackRefusal(const TaggedFile& copy, const std::string& lyrics, const TimedLines& lines) {
    const std::string origin = TagWriter::textOrigin(copy.format());
    // Both are counted rather than just found, so that a leftover second lyrics field is refused
    // as well as a missing one.
    int texts = 0;
    int timed = 0;
    for (const auto& [from, text] : lyrics::TagLyrics::of(copy.file())) {
        if (from == origin && text != lyrics) return "the copy's tags give other lyrics back";
        texts += from == origin;
        if (from != "ID3v2 SYLT") continue;
        // The SYLT text comes back as LRC, so it is parsed the same way as the lyrics were before
        // the two are compared.
        if (!sameLines(TagWriter::timedLines(text), lines)) return "the copy's timed lyrics are not the lines written";
        ++timed;
    }
    // One SYLT is expected only for an MP3 with timed lines. A plain text embedded into an MP3
    // expects none, so an old SYLT that survived would be noticed.
    const int timedExpected = copy.format() == AudioFormat::mp3 && !lines.empty() ? 1 : 0;
    if (texts != 1 || timed != timedExpected) return "the copy's tags do not give the lyrics back";
    return std::nullopt;
}

std::optional<std::string> checkRefusal(const SiblingCopy& copy, const TagPrint& before, const std::string& lyrics,
                                        const TimedLines& lines) {
    // Opened anew and read-only, so the checks see what is in the file and not what the writing
    // TagLib object held in memory.
    const TaggedFile written(copy.copy(), false);
    if (written.refusal()) return "the copy cannot be read back: " + *written.refusal();
    if (auto problem = readBackRefusal(written, lyrics, lines)) return problem;
    const TagPrint after = TagPrint::of(written.file(), written.format());
    if (after.tags != before.tags) return "the copy's other tags differ from the original's";
    if (after.milliseconds != before.milliseconds || after.sampleRate != before.sampleRate ||
        after.channels != before.channels) {
        return "the copy's length or audio properties differ from the original's";
    }
    // The tags and properties say nothing of the audio data itself, so it is compared between the
    // two descriptors at the end.
    return AudioPayload::difference(written.format(), copy.original(), copy.copy());
}

std::optional<std::string> writeRefusal(const SiblingCopy& copy, AudioFormat format, const std::string& lyrics,
                                        const TimedLines& lines) {
    const TaggedFile target(copy.copy(), true);
    // The copy has the original's content at this point, so it must open as the same format;
    // write() casts the file by that format.
    if (target.refusal() || target.format() != format) return "the copy does not read as the original";
    // Formats other than MP3 have no separate field for timed lines here; they get the lyrics text
    // alone.
    const TimedLines written = format == AudioFormat::mp3 ? lines : TimedLines{};
    if (!TagWriter::write(target.file(), format, lyrics, written)) return "TagLib could not write the tags";
    return std::nullopt;
}

}  // namespace

EmbedOutcome TagEmbedder::embed(const std::filesystem::path& audio, const std::string& lyrics, bool synced) {
    const TimedLines lines = synced ? TagWriter::timedLines(lyrics) : TimedLines{};
    if (auto problem = lyricsRefusal(lyrics, synced, lines)) return {false, *problem};
    SiblingCopy copy;
    if (auto problem = copy.make(audio)) return {false, *problem};
    std::optional<TagPrint> before;
    AudioFormat format{};
    {
        // The scope ends TagLib's use of the original before the copy is written; the print and
        // the format are all that is kept of it.
        const TaggedFile original(copy.original(), false);
        if (original.refusal()) return {false, *original.refusal()};
        format = original.format();
        before = TagPrint::of(original.file(), format);
    }
    if (auto problem = writeRefusal(copy, format, lyrics, lines)) return {false, *problem};
    if (auto problem = checkRefusal(copy, *before, lyrics, lines)) return {false, *problem};
    // Until this succeeds the original is unchanged, so each earlier return leaves it as it was.
    if (auto problem = copy.commit()) return {false, *problem};
    return {true, {}};
}

}  // namespace quillo::fetch
