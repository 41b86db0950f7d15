#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TRVLyrics;

namespace quillo::lyrics {

// What the lyrics sources ask of a text before they give it out.
class LrcText {
public:
    // The most bytes of lyrics any source reads: far above any song's LRC text, far below harm.
    static constexpr size_t maxBytes = 1 << 20;

    // Whose text it is. The lyrics document takes a text for LRC only when it holds nine "[",
    // a test for what a lyrics site sends; the user's own files, tags and player may hold a few
    // timed lines and no header.
    enum class Origin { download, own };

    // Parses the document's text by its origin's rule, with its own offset tag or the offset
    // given; false (and the document's state says why) when refused.
    static bool parse(TRVLyrics& lyrics, Origin origin, std::optional<double> offset = std::nullopt);

    // The text parsed with its own offset tag, when that gives timed lines; none otherwise.
    static std::shared_ptr<TRVLyrics> timed(const std::string& text, Origin origin);

    // Valid UTF-8 text without the control characters isText refuses (but NUL) and without C1
    // controls: a player's text may carry an escape sequence, which is dropped and the lyrics kept.
    static std::string withoutControls(std::string_view text);

    // Whether the UTF-8 text reads as text: no control characters but tabs, line and page breaks.
    static bool isText(std::string_view text);

    // The text with its offset tag set to the offset (in whole milliseconds), or a new tag line
    // put before it: what `quillo lrc --rectify` writes back.
    static std::string rectified(const std::string& text, double offset);
};

}  // namespace quillo::lyrics
