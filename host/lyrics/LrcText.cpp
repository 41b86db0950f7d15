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
