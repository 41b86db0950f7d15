/*
 * Turns an answered lyrics search into output, either as text for a person or as one JSON object.
 * The text form writes the song's own result and then the candidate list straight to the given
 * stream, while the JSON form is returned for the caller to print. Greetings are applied to the
 * lyrics object itself, so that step has to come before its tuples are read.
 */
#include "cli/plugins/FindReport.h"

#include "cli/LyricsDisplay.h"
#include "cli/plugins/PageText.h"
#include "lyrics/Greetings.h"
#include "lyrics/LrcText.h"
#include "lyrics/StateReason.h"
#include "terminal/TerminalText.h"
#include "trv/TRVLyrics.h"

#include <algorithm>

namespace quillo::cli {
namespace {

// The song, then the source of the lyrics found as follow's header names it: "晚风 - 林远舟 [lrclib]".
void printFound(const std::optional<std::string>& lyricsText, const std::string& searched, const std::string& source,
                std::ostream& out) {
    // A missing text and an empty one are different answers: without a value nothing was found,
    // while an empty string means the song was found and has no words.
    if (!lyricsText) {
        out << "No lyrics found for " << searched << ".\n";
        return;
    }
    const std::string song = searched + " [" + source + "]";
    if (lyricsText->empty()) {
        out << "Lyrics for " << song << ": instrumental, no words.\n";
        return;
    }
    const auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(*lyricsText);
    // parse() failing is no error here; it is how text without time tags is told from timed
    // lyrics.
    if (!lyrics->parse()) {
        // Plain lyrics (LRCLIB): the text whole, each line made safe for the terminal.
        out << "Lyrics for " << song << ", without timing:\n";
        // find() gives npos on a last line without a newline, and min() cuts that to the size. For
        // "a\n\nb" the pieces are [0,1), [2,2) and [3,4), so the blank line is kept, and start = 5
        // then ends the loop. A newline at the very end adds no extra blank line.
        size_t start = 0;
        while (start < lyricsText->size()) {
            const size_t end = std::min(lyricsText->find('\n', start), lyricsText->size());
            out << TerminalText::shown(lyricsText->substr(start, end - start)) << '\n';
            start = end + 1;
        }
        return;
    }
    Greetings::bless(*lyrics);  // the one document the text shows
    out << "Lyrics for " << song << ":\n";
    LyricsDisplay::printTimed(lyrics->allTuples(), out);
}

void printCandidates(const TRVSongList& candidates, std::ostream& out) {
    if (candidates.empty()) {
        out << "No candidates.\n";
        return;
    }
    out << "Candidates (" << candidates.size() << "):\n";
    for (size_t i = 0; i < candidates.size(); ++i) {
        const TRVSong& song = *candidates[i];
        const auto lyrics = song.lyrics();
        // Numbers start at 1 because --pick counts the same way: the entry shown as 1 is
        // candidates[0].
        out << "  " << i + 1 << ". " << TerminalText::shown(PageText::decodedIfAny(song.name()), "(none)") << " - "
            << TerminalText::shown(PageText::decodedIfAny(song.artist()), "(none)") << "\n"
            << "     " << TerminalText::shown(lyrics->url(), "(none)") << "\n"
            << "     " << StateReason::of(lyrics->state()) << ", " << lyrics->allTuples().size() << " lines\n";
    }
}

}  // namespace

void FindReport::printText(const FinderLookup::Answer& result, const std::string& source, const std::string& title,
                           const std::string& artist, std::ostream& out) {
    printFound(result.lyricsText, artist.empty() ? title : title + " - " + artist, source, out);
    out << "\n";
    printCandidates(result.candidates, out);
}

nlohmann::ordered_json FindReport::json(const FinderLookup::Answer& result, const std::string& source) {
    auto candidates = nlohmann::ordered_json::array();
    for (const auto& song : result.candidates) {
        const auto lyrics = song->lyrics();
        Greetings::bless(*lyrics);  // each candidate's lines are a document shown, in page order
        // A candidate without an address gets null here, whereas a missing name or artist becomes
        // an empty string. Names stay as the page wrote them, entities included, unlike in the
        // text form.
        const auto url = lyrics->url();
        candidates.push_back({{"name", song->name().value_or("")},
                              {"artist", song->artist().value_or("")},
                              {"url", url ? nlohmann::ordered_json(url->absoluteString()) : nullptr},
                              {"state", lyrics->state()},
                              {"stateKey", lyrics->describeState()},
                              {"stateReason", StateReason::of(lyrics->state())},
                              {"lines", LyricsDisplay::json(lyrics->allTuples())}});
    }
    // The open database says "instrumental" with an empty text; plain lyrics do not parse.
    const bool instrumental = result.lyricsText && result.lyricsText->empty();
    // For an instrumental song "found" is "" and not null, so a reader must test for null to learn
    // that nothing was found.
    const bool timed = result.lyricsText && lyrics::LrcText::timed(*result.lyricsText, lyrics::LrcText::Origin::download);
    return {{"source", source},
            {"found", result.lyricsText ? nlohmann::ordered_json(*result.lyricsText) : nullptr},
            {"timed", timed},
            {"instrumental", instrumental},
            {"candidates", candidates}};
}

}  // namespace quillo::cli
