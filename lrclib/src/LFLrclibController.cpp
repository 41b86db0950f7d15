/*
 * Runs one lyrics lookup at a time as a chain of asynchronous requests. A find builds the query
 * plan and sends its first query; each answer is then ranked and delivered, moves the lookup to
 * the next query, waits for one retry, or ends it. The plan, query index, request count and
 * deadline are shared by these steps, and the presence of the plan marks a lookup under way. Once
 * a find has returned true, the paths that end the lookup go through one method that drops the
 * plan and tells the owner, whereas a cancel tells it nothing.
 */
#include "LFLrclibController.h"

#include "LrclibSettings.h"
#include "platform/net/RunLoopTimer.h"
#include "platform/net/URLResponse.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <algorithm>
#include <charconv>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kTable = "LRCLIB";
constexpr long kOverloaded = 503;

// Whole seconds, the form the server sends; none for a date or anything else.
std::optional<double> secondsIn(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    long seconds = 0;
    // The number must fill the whole header value: "5" is read, while "5 s" stops early and is
    // refused.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
    if (error != std::errc() || end != text->data() + text->size() || seconds < 0) return std::nullopt;
    return double(seconds);
}

double secondsUntil(Clock::time_point time) { return std::chrono::duration<double>(time - Clock::now()).count(); }

// The document a record's candidate carries: its synced lyrics parsed, else its plain text.
std::shared_ptr<TRVLyrics> documentOf(const LrclibMatch& match, const std::string& base) {
    std::shared_ptr<TRVLyrics> lyrics = match.synced ? match.synced : TRVLyrics::lyrics();
    // A synced document arrives already parsed and keeps its content; only a new one needs its
    // text set.
    if (!match.synced) lyrics->setAbsoluteString(match.record.instrumental ? "" : match.record.plainLyrics.value_or(""));
    lyrics->setUrl(platform::URL::parse(base + "/api/get/" + std::to_string(match.record.id)));
    return lyrics;
}

}  // namespace

LFLrclibController::LFLrclibController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle,
                                       Limits limits)
    : TRVRetriever(std::move(owner)),
      lyricsCandidites(std::make_shared<TRVSongList>()),
      bundle_(std::move(bundle)),
      limits_(limits) {}

// Defined here, not in the header, because destroying the timer's unique_ptr needs the complete
// RunLoopTimer type, which the header only declares.
LFLrclibController::~LFLrclibController() = default;

std::string LFLrclibController::identifier() const { return "LRCLIB"; }

std::string LFLrclibController::name() const { return bundle_ ? bundle_->localizedString("LRCLIB", kTable) : "LRCLIB"; }

std::string LFLrclibController::description() const {
    const char* key = "Lyrics(all, open database)";
    return bundle_ ? bundle_->localizedString(key, kTable) : key;
}

std::string LFLrclibController::version() const { return "20270101"; }

bool LFLrclibController::find(const std::shared_ptr<const TRVSong>& song) {
    // Stops the old lookup first, so that its retry timer cannot fire into the new plan.
    cancel();
    lyricsCandidites->clear();
    plan_.reset();
    const auto title = song ? song->name() : std::nullopt, artist = song ? song->artist() : std::nullopt;
    // A null song has no title and also stops here, before it is dereferenced below. A missing
    // artist does not stop the lookup: it becomes an empty name, which the plan answers with
    // searches by title.
    if (!title || title->empty()) return false;
    base_ = LrclibSettings::urlBase();
    plan_.emplace(LrclibVariants::Names{*title, artist.value_or("")}, song->album(), song->duration());
    queryIndex_ = 0;
    requestsSent_ = 0;
    retried_ = false;
    deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits_.lookupSeconds));
    return send(song);
}

void LFLrclibController::cancel() {
    TRVRetriever::cancel();
    retryTimer_.reset();
}

// False means that nothing was sent and no answer will follow, because the queries, the request
// allowance or the time ran out, or the request could not be started. The caller must then end the
// lookup itself.
bool LFLrclibController::send(const std::shared_ptr<const TRVSong>& song) {
    const double secondsLeft = secondsUntil(deadline_);
    if (!plan_ || queryIndex_ >= plan_->queries().size() || requestsSent_ >= limits_.requests || secondsLeft <= 0) {
        return false;
    }
    const auto url = platform::URL::parse(base_ + plan_->queries()[queryIndex_].pathAndQuery);
    if (!url) return false;
    platform::URLRequest request(*url, platform::URLRequest::CachePolicy::useProtocolCachePolicy,
                                 std::min(limits_.requestSeconds, secondsLeft));
    request.HTTPShouldHandleCookies = false;
    request.maximumBodySize = limits_.bodyBytes;
    request.headers = {{"User-Agent", LrclibSettings::clientName()}, {"Lrclib-Client", LrclibSettings::clientName()}};
    ++requestsSent_;
    return searchWithRequest(request, song, this, &LFLrclibController::processAnswer);
}

void LFLrclibController::didReceiveResponse(platform::URLConnection& connection, const platform::URLResponse& response) {
    // Kept for processAnswer, which receives only the body. Both values are replaced on each
    // response, so an earlier Retry-After cannot act on a later answer.
    status_ = response.statusCode;
    retryAfter_ = secondsIn(response.header("Retry-After"));
    TRVRetriever::didReceiveResponse(connection, response);
}

void LFLrclibController::processAnswer(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) {
    if (!data || !plan_) return answer(std::nullopt, song);
    // A second 503, or one without a readable Retry-After, falls through to the status test below
    // and ends the lookup.
    if (status_ == kOverloaded && retryAfter_ && !retried_) {
        if (!retryLater(song)) answer(std::nullopt, song);
        return;
    }
    const bool single = plan_->queries()[queryIndex_].single;
    // For the get, 404 means that no record has these names, so the searches still deserve a try.
    // From a search it is a failure like other statuses.
    if (status_ == 404 && single) return tryNext(song);
    if (status_ != 200) return answer(std::nullopt, song);
    const double trackSeconds = song ? song->duration() : 0;
    const auto matches = matchesIn(*data, trackSeconds);
    // No value means a body that could not be read, which ends the lookup; an empty list means a
    // good answer with nothing worth showing, which moves on to the next query.
    if (!matches) return answer(std::nullopt, song);
    if (!matches->empty()) return finish(*matches, song);
    tryNext(song);
}

// The wait counts against the lookup's time; a retry that could not end in it is not made.
bool LFLrclibController::retryLater(const std::shared_ptr<TRVSong>& song) {
    retried_ = true;
    const double wait = std::min(*retryAfter_, limits_.longestRetryWait);
    // A Retry-After of 60 is cut to 5, and the retry is made only if more than 6 seconds remain:
    // the wait plus one second for the request itself.
    if (wait + 1 >= secondsUntil(deadline_) || requestsSent_ >= limits_.requests) return false;
    // The query index stays as it is, so the timer sends the same query again.
    const auto at = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    // send() drops the timer (through cancel) while its task runs, which the timer allows.
    retryTimer_ = std::make_unique<platform::RunLoopTimer>(at, [this, song] {
        if (!send(song)) answer(std::nullopt, song);
    });
    return true;
}

void LFLrclibController::tryNext(const std::shared_ptr<TRVSong>& song) {
    // The index moves on before sending; past the last query, send refuses and the lookup ends as
    // not found.
    ++queryIndex_;
    if (!send(song)) answer(std::nullopt, song);
}

std::optional<std::vector<LrclibMatch>> LFLrclibController::matchesIn(const std::string& body, double trackSeconds) const {
    const LrclibQueryPlan::Query& query = plan_->queries()[queryIndex_];
    std::optional<std::vector<LrclibRecord>> records;
    // A single record is wrapped in a list of one, so that get and search share the same ranking.
    if (query.single) {
        if (auto record = LrclibRecord::fromGet(body)) records.emplace(1, std::move(*record));
    } else {
        records = LrclibRecord::fromSearch(body);
    }
    if (!records) return std::nullopt;
    // Compares with the names this query asked for, not the song's own: a record found through a
    // variant would otherwise be measured against names it was not searched by.
    return LrclibRanking::rank(*records, query.names, trackSeconds);
}

// Needs at least one match, since the first candidate's text is what the owner gets as the result;
// processAnswer calls it only with a non-empty list.
void LFLrclibController::finish(const std::vector<LrclibMatch>& matches, const std::shared_ptr<TRVSong>& song) {
    for (const LrclibMatch& match : matches) {
        const LrclibRecord& record = match.record;
        auto candidate = TRVSong::songWithTitle(record.trackName, record.artistName, record.albumName);
        candidate->setDuration(record.duration);
        candidate->setLyrics(documentOf(match, base_));
        lyricsCandidites->push_back(candidate);
    }
    answer(lyricsCandidites->front()->lyrics()->absoluteString().value_or(""), song);
}

void LFLrclibController::answer(std::optional<std::string> lyricsText, const std::shared_ptr<TRVSong>& song) {
    // Dropped before the owner is called, so that a find started from within a callback keeps its
    // new plan. After a failure the candidate list handed over is empty, as only finish fills it.
    plan_.reset();
    parent->didFinishFinding(lyricsText, song);
    parent->didFinishRecommending(lyricsCandidites, song);
}
