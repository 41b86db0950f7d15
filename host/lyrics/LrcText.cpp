#include "lyrics/LrcText.h"

#include "trv/TRVLyrics.h"

namespace quillo::lyrics {

bool LrcText::parse(TRVLyrics& lyrics, Origin origin, std::optional<double> offset) {
    if (origin == Origin::own) return lyrics.parseOwnText(offset);
    return offset ? lyrics.parse(*offset) : lyrics.parse();
}

std::shared_ptr<TRVLyrics> LrcText::timed(const std::string& text, Origin origin) {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(text);
    if (!parse(*lyrics, origin) || lyrics->allTuples().empty()) return nullptr;
    return lyrics;
}

bool LrcText::isText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || byte == 0x7F) return false;
    }
    return true;
}

std::string LrcText::withoutControls(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // NUL stays: it marks bytes that are no text at all, which isText refuses.
        const bool c0 = (byte > 0 && byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') ||
                        byte == 0x7F;
        const bool c1 = byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
                        static_cast<unsigned char>(text[at + 1]) >= 0x80;
        if (c1) ++at;
        if (!c0 && !c1) kept += text[at];
    }
    return kept;
}

std::string LrcText::rectified(const std::string& text, double offset) {
    // A document of the text as it stands: one that was parsed holds a whole-second text with
    // ".00]" for every "]", header tags included.
    auto asRead = TRVLyrics::lyrics();
    asRead->setAbsoluteString(text);
    asRead->setOffset(offset);
    asRead->updateRectifiedLyrics();
    return asRead->absoluteString().value_or(text);
}

}  // namespace quillo::lyrics
