/*
 * Parses LRC text into timed lines and writes lyrics into the tag field that suits the file's
 * format. formatOf() tells the format from the TagLib class of the open file, and write() later
 * casts by it, so the format passed must come from the same file. The writers replace the lyrics
 * in memory and then save. textOrigin() names the field written, which lets a caller find the text
 * again when reading back.
 */
#include "fetch/tags/TagWriter.h"

#include "lyrics/LrcText.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVLyricsTuple.h"

#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>

#include <algorithm>
#include <cmath>

namespace quillo::fetch {
namespace {

using TagLib::ID3v2::SynchronizedLyricsFrame;

TagLib::String utf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

// ID3v2.3 knows no UTF-8; a tag of that version stays one, for the players that read no other.
bool writeID3v2(TagLib::MPEG::File& file, const std::string& lyrics, const std::vector<TagWriter::TimedLine>& lines) {
    // Creates the tag when the file has none.
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    const bool version3 = tag->header()->majorVersion() == 3;
    const auto encoding = version3 ? TagLib::String::UTF16 : TagLib::String::UTF8;
    // Removes these frames whatever their language or description, so that just the new text
    // remains. SYLT goes even when no timed lines follow, or old timings would stand beside new
    // plain lyrics.
    tag->removeFrames("USLT");
    tag->removeFrames("SYLT");
    auto* text = new TagLib::ID3v2::UnsynchronizedLyricsFrame(encoding);
    text->setLanguage("XXX");  // ID3v2's "unknown language"
    text->setText(utf8(lyrics));
    // The tag takes ownership of the frame, here and for the timed one below, so neither is
    // deleted in this function.
    tag->addFrame(text);
    if (!lines.empty()) {
        auto* timed = new SynchronizedLyricsFrame(encoding);
        timed->setLanguage("XXX");
        timed->setType(SynchronizedLyricsFrame::Lyrics);
        timed->setTimestampFormat(SynchronizedLyricsFrame::AbsoluteMilliseconds);
        SynchronizedLyricsFrame::SynchedTextList entries;
        // Blank lines are kept as entries with empty text; they mark when the line before them
        // ends.
        for (const auto& line : lines) entries.append({line.milliseconds, utf8(line.text)});
        timed->setSynchedText(entries);
        tag->addFrame(timed);
    }
    // Only the ID3v2 tag is written: an ID3v1 or APE tag stays byte for byte as it was.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                     version3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate);
}

bool writeXiph(TagLib::File& file, TagLib::Ogg::XiphComment* comment, const std::string& lyrics) {
    if (!comment) return false;
    // The last argument replaces all values already held under the key instead of adding one more.
    comment->addField("LYRICS", utf8(lyrics), true);
    return file.save();
}

bool writeMP4(TagLib::MP4::File& file, const std::string& lyrics) {
    TagLib::MP4::Tag* tag = file.tag();
    if (!tag) return false;
    // The key starts with the single Latin-1 byte for ©, while textOrigin() spells the same sign
    // as two UTF-8 bytes. Setting the item replaces the one held before.
    tag->setItem("\xA9lyr", TagLib::MP4::Item(TagLib::StringList(utf8(lyrics))));
    return file.save();
}

}  // namespace

// Goes by the type TagLib chose on opening, not by the file name. A type not listed gives none,
// even if TagLib can read it.
std::optional<AudioFormat> TagWriter::formatOf(TagLib::File& file) {
    if (dynamic_cast<TagLib::MPEG::File*>(&file)) return AudioFormat::mp3;
    if (dynamic_cast<TagLib::FLAC::File*>(&file)) return AudioFormat::flac;
    if (dynamic_cast<TagLib::Ogg::Vorbis::File*>(&file)) return AudioFormat::oggVorbis;
    if (dynamic_cast<TagLib::Ogg::Opus::File*>(&file)) return AudioFormat::opus;
    if (dynamic_cast<TagLib::MP4::File*>(&file)) return AudioFormat::mp4;
    return std::nullopt;
}

std::vector<TagWriter::TimedLine> TagWriter::timedLines(const std::string& lrc) {
    std::vector<TimedLine> lines;
    const auto parsed = lyrics::LrcText::timed(lrc, lyrics::LrcText::Origin::own);
    if (!parsed) return lines;
    for (const auto& tuple : parsed->allTuples()) {
        // Rounding keeps a product such as 12339.9999 from being cut to 12339 instead of 12340.
        // The clamp comes before the cast, since converting a negative or too large double to
        // uint32_t is undefined.
        const double milliseconds = std::clamp(std::round(tuple->time().seconds() * 1000), 0.0, double(UINT32_MAX));
        std::string text = tuple->line();
        if (text == " ") text.clear();  // how the document holds a line without words
        lines.push_back({static_cast<uint32_t>(milliseconds), std::move(text)});
    }
    return lines;
}

std::string TagWriter::textOrigin(AudioFormat format) {
    switch (format) {
        case AudioFormat::mp3: return "ID3v2 USLT";
        case AudioFormat::mp4: return "MP4 \xC2\xA9lyr";
        // FLAC, Ogg Vorbis and Opus share this one.
        default: return "Vorbis comment LYRICS";
    }
}

bool TagWriter::write(TagLib::File& file, AudioFormat format, const std::string& lyrics,
                      const std::vector<TimedLine>& lines) {
    switch (format) {
        case AudioFormat::mp3: return writeID3v2(static_cast<TagLib::MPEG::File&>(file), lyrics, lines);
        case AudioFormat::flac:
            // Creates the comment if the file has none; for the Ogg formats below, a missing one
            // makes writeXiph() return false.
            return writeXiph(file, static_cast<TagLib::FLAC::File&>(file).xiphComment(true), lyrics);
        case AudioFormat::oggVorbis: return writeXiph(file, static_cast<TagLib::Ogg::Vorbis::File&>(file).tag(), lyrics);
        case AudioFormat::opus: return writeXiph(file, static_cast<TagLib::Ogg::Opus::File&>(file).tag(), lyrics);
        case AudioFormat::mp4: return writeMP4(static_cast<TagLib::MP4::File&>(file), lyrics);
    }
    return false;
}

}  // namespace quillo::fetch
