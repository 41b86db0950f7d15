#pragma once

#include "MercuryResultRow.h"
#include "MercurySearchBudget.h"
#include "platform/bundle/Bundle.h"
#include "trv/TRVFinding.h"
#include "trv/TRVOwner.h"
#include "trv/TRVRetriever.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TRVLyrics;
class TRVSong;

// The Mercury plug-in's principal object: finds LRC lyrics for a song on the lyrics site. find()
// posts the site's search form; when the result page arrives through the run loop, every row
// that equals or resembles the song has its LRC text downloaded (blocking, in page order),
// watermarked and parsed, and the owner hears didFinishFinding then didFinishRecommending.
// Main thread only.
class LFMercuryController : public TRVRetriever, public TRVFinding {
public:
    // The owner receives every answer; the bundle gives the name and description (none: the
    // keys themselves).
    LFMercuryController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle);

    std::string identifier() const override;   // "Mercury"
    std::string name() const override;         // the table "Mercury": "Mercury"
    std::string description() const override;  // the table "Mercury": "Lyrics(zh, en.partial)"
    std::string version() const override;      // "20080103"

    // Empties the candidate list and posts the search for the song's title and artist; true
    // when the request was started.
    bool find(const std::shared_ptr<const TRVSong>& song) override;

    // The retriever's callback for the result page (none after a failure): reads every row, or
    // those before the page's MercurySearchBudget is spent, and gives the owner its pair of
    // answers, exactly once.
    void processHTMLContent(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song);

    // Numbers the candidate, stores its lyrics from the link path and, when they parse, appends
    // it to the candidate list; whether it was appended. userInfo is not read.
    bool storeLyricsCandidatesForSong(const std::shared_ptr<TRVSong>& candidate, std::string_view linkPath,
                                      std::string_view userInfo);

    // Downloads the LRC text at the link path (blocking, within what is left of the page's
    // MercurySearchBudget: at most 10 s and 1 MiB), watermarks it, stores it in the
    // song's lyrics document and parses it; true when it parsed. number: the row's decimal
    // number, which must exceed lyricsPopularity and is kept there even when the download fails.
    // false also for a song without a lyrics document.
    bool storeLyricsForSong(const std::shared_ptr<TRVSong>& song, std::string_view linkPath, std::string_view number);

protected:
    std::string htmlContent;                        // the decoded text of the last result page
    std::shared_ptr<TRVSongList> lyricsCandidites;  // the current search's candidates, page order
    int32_t lyricsPopularity = 0;                   // the number of the latest row tried; -1 before a page's rows

private:
    // Reads every row of the page; the lyrics document of the first row equal to the song whose
    // lyrics were stored, or none.
    std::shared_ptr<TRVLyrics> readRows(std::string_view page, const TRVSong& song);
    // Tries the candidate of one row: whether it was equal to the song and stored.
    bool tryRow(const MercuryResultRow& row, const std::shared_ptr<TRVSong>& candidate, const TRVSong& song);
    void answer(std::optional<std::string> lyricsText, const std::shared_ptr<TRVSong>& song);

    std::shared_ptr<const platform::Bundle> bundle_;
    MercurySearchBudget budget_;  // of the result page being read
};
