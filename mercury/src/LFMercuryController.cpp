/*
 * Searches the lyrics site for a song and gives the owner the lyrics found. find posts the form
 * and returns; processHTMLContent later decodes the page, and readRows scans it, sending each row
 * through tryRow to the download in storeLyricsForSong. These steps share lyricsPopularity and
 * budget_, reset for each page, and the candidate list, emptied for each search. Every path out of
 * processHTMLContent ends in answer, so the owner also hears when nothing was found.
 */
#include "LFMercuryController.h"

#include "MercuryConstants.h"
#include "MercurySettings.h"
#include "TRVMercuryExtension.h"
#include "platform/net/URLLoader.h"
#include "platform/text/Scanner.h"
#include "trv/HostStringServices.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <charconv>

namespace {

constexpr double kTimeoutSeconds = 10.0;
constexpr const char* kTable = "Mercury";

// A text of the song made simplified and escaped for the form; none is the empty text.
std::string formValue(const std::optional<std::string>& text) {
    // Conversion comes before escaping, because escaped text no longer holds the characters to
    // convert.
    return quillo::stringByAddingPercentEscapesUsingChineseEncoding(quillo::convertToSimplifiedChinese(text.value_or("")));
}

// "SearchKey=TITLE%20ARTIST&R1=V1", both escaped.
std::string searchBody(const std::shared_ptr<const TRVSong>& song) {
    const std::string artist = formValue(song ? song->artist() : std::nullopt);
    const std::string title = formValue(song ? song->name() : std::nullopt);
    return std::string(TRV_MERCURY_KEY_SEARCH_KEYWORD) + "=" + title + "%20" + artist + "&R1=V1";
}

// Whether the page holds a result row and does not begin with one.
bool hasResultRow(std::string_view page) {
    platform::Scanner scanner(page);
    return scanner.skipTo(TRV_MERCURY_TAG_TUPLE_BEGIN) && scanner.take(TRV_MERCURY_TAG_TUPLE_BEGIN);
}

// The whole text must be one number that fits 32 bits: "12a", an empty text and "2147483648" all
// give none.
std::optional<int32_t> decimal(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

platform::URLRequest requestFor(const platform::URL& url) {
    return platform::URLRequest(url, platform::URLRequest::CachePolicy::useProtocolCachePolicy, kTimeoutSeconds);
}

}  // namespace

LFMercuryController::LFMercuryController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle)
    : TRVRetriever(std::move(owner)), lyricsCandidites(std::make_shared<TRVSongList>()), bundle_(std::move(bundle)) {}

std::string LFMercuryController::identifier() const { return "Mercury"; }

std::string LFMercuryController::name() const {
    return bundle_ ? bundle_->localizedString("Mercury", kTable) : "Mercury";
}

std::string LFMercuryController::description() const {
    return bundle_ ? bundle_->localizedString("Lyrics(zh, en.partial)", kTable) : "Lyrics(zh, en.partial)";
}

std::string LFMercuryController::version() const { return "20080103"; }

bool LFMercuryController::find(const std::shared_ptr<const TRVSong>& song) {
    // Emptied before anything can fail, so a search that does not start leaves no candidates of
    // the previous one. answer passes on this same shared list, so whoever keeps that pointer sees
    // it emptied too.
    lyricsCandidites->clear();
    const auto url = platform::URL::parse(MercurySettings::urlBase() + std::string(TRV_MERCURY_URL_SONG_NAME));
    if (!url) return false;
    platform::URLRequest request = requestFor(*url);
    request.method = "POST";
    request.HTTPShouldHandleCookies = true;
    request.body = searchBody(song);
    return searchWithRequest(request, song, this, &LFMercuryController::processHTMLContent);
}

void LFMercuryController::processHTMLContent(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) {
    // The local pointer keeps the searched song alive through the blocking downloads, whatever
    // happens to processingTrack meanwhile.
    const std::shared_ptr<TRVSong> searched = processingTrack;
    // A page that arrives for a song other than the one being processed is not read; its song is
    // answered with none.
    if (!data || !searched || !song || !searched->isEqualToSong(*song)) return answer(std::nullopt, song);
    std::optional<std::string> page = quillo::stringWithChineseEncoding(*data);
    if (!page || page->empty()) return answer(std::nullopt, song);
    // The scanned rows are views into this string, so it must not change until readRows has
    // returned.
    htmlContent = std::move(*page);
    if (!hasResultRow(htmlContent)) return answer(std::nullopt, song);
    const std::shared_ptr<TRVLyrics> found = readRows(htmlContent, *searched);
    answer(found ? found->absoluteString() : std::nullopt, song);
}

// Each row starts where the last one stopped. After a row that does not scan the cursor moves
// past the next "<td": skipTo fails only at the end or right on a "<td", which take then passes,
// so every turn moves the cursor and the loop ends.
std::shared_ptr<TRVLyrics> LFMercuryController::readRows(std::string_view page, const TRVSong& song) {
    platform::Scanner scanner(page);
    // The first row then gets the number -1 + 1 = 0, which exceeds -1 and is accepted.
    lyricsPopularity = -1;
    // The time starts here, so waiting for the result page itself costs the downloads nothing.
    budget_ = MercurySearchBudget();
    std::shared_ptr<TRVLyrics> found;
    // Once the budget is spent, no row can be downloaded: the rest are skipped.
    while (!scanner.isAtEnd() && budget_.allowsDownload()) {
        const auto candidate = TRVSong::song();
        // storeLyricsForSong fills the document it finds on the song and refuses a song without
        // one.
        candidate->setLyrics(TRVLyrics::lyrics());
        const std::optional<MercuryResultRow> row = MercuryResultRow::scan(scanner);
        if (!row) {
            scanner.skipTo(TRV_MERCURY_TAG_HTML_TD_BEGIN);
            scanner.take(TRV_MERCURY_TAG_HTML_TD_BEGIN);
            continue;
        }
        // Of several equal rows the first in page order answers; all of them are candidates.
        if (tryRow(*row, candidate, song) && !found) found = candidate->lyrics();
    }
    return found;
}

// The cells lose their markup and outer blanks before the comparison. A row that only resembles
// the song may join the candidates but returns false, so its lyrics never become the direct
// answer.
bool LFMercuryController::tryRow(const MercuryResultRow& row, const std::shared_ptr<TRVSong>& candidate,
                                 const TRVSong& song) {
    candidate->setName(quillo::trim(quillo::flattenHTML(row.title)));
    candidate->setArtist(quillo::trim(quillo::flattenHTML(row.artist)));
    if (candidate->isEqualToSong(song)) return storeLyricsCandidatesForSong(candidate, row.linkPath, row.userInfo);
    if (candidate->isSimilarToSong(song)) storeLyricsCandidatesForSong(candidate, row.linkPath, row.userInfo);
    return false;
}

bool LFMercuryController::storeLyricsCandidatesForSong(const std::shared_ptr<TRVSong>& candidate,
                                                       std::string_view linkPath, std::string_view) {
    // Numbers run on from the latest row tried. The sum is made in 64 bits, so after the largest
    // int32_t it does not overflow; decimal then finds the number too large and the row is
    // refused.
    const std::string number = std::to_string(int64_t{lyricsPopularity} + 1);
    if (!storeLyricsForSong(candidate, linkPath, number)) return false;
    lyricsCandidites->push_back(candidate);
    return true;
}

bool LFMercuryController::storeLyricsForSong(const std::shared_ptr<TRVSong>& song, std::string_view linkPath,
                                             std::string_view number) {
    const std::optional<int32_t> popularity = decimal(number);
    if (!popularity || *popularity <= lyricsPopularity) return false;
    // Taken before the download, so a failed row uses up its number: if row 0 fails, the next one
    // tried is 1.
    lyricsPopularity = *popularity;

    const std::shared_ptr<TRVLyrics> lyrics = song ? song->lyrics() : nullptr;
    if (!lyrics) return false;
    const auto url = platform::URL::parse(MercurySettings::urlBase() + std::string(linkPath));
    lyrics->setUrl(url);
    // One reading of the clock serves both the check and the request, so the time left that passed
    // the check is the one that sets the timeout.
    const auto now = MercurySearchBudget::Clock::now();
    if (!url || !budget_.allowsDownload(now)) return false;
    const platform::URLRequest request = budget_.request(*url, now);
    if (!platform::URLLoader::canHandleRequest(request)) return false;

    const std::optional<std::string> data = platform::URLLoader::sendSynchronousRequest(request);
    // Counted before the text is judged, so downloads that cannot be decoded or parsed use up the
    // budget too. A failed download adds no bytes and costs only its time.
    if (data) budget_.spend(data->size());
    if (!data || data->empty()) return false;
    const std::optional<std::string> text = quillo::stringWithChineseEncoding(*data);
    if (!text || text->empty()) return false;
    // The text is watermarked before it is stored, so parse works on the watermarked form, and
    // that is also what absoluteString gives the owner.
    lyrics->setAbsoluteString(watermarkForMercury(*text));
    return lyrics->parse();
}

// The two calls belong together and in this order. The text can be none while the list holds
// candidates, as when rows only resembled the song.
void LFMercuryController::answer(std::optional<std::string> lyricsText, const std::shared_ptr<TRVSong>& song) {
    parent->didFinishFinding(lyricsText, song);
    parent->didFinishRecommending(lyricsCandidites, song);
}
