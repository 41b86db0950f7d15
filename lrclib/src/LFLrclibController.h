#pragma once

#include "LrclibLimits.h"
#include "LrclibQueryPlan.h"
#include "LrclibRanking.h"
#include "platform/bundle/Bundle.h"
#include "trv/TRVFinding.h"
#include "trv/TRVOwner.h"
#include "trv/TRVRetriever.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class RunLoopTimer;
}
class TRVSong;

// The LRCLIB plug-in's principal object: finds lyrics for a song in the open lyrics database.
// find() asks LrclibQueryPlan's requests one at a time through the retriever until one brings a
// record worth showing, and the owner hears didFinishFinding then didFinishRecommending, as from
// Mercury: the text found (synced lyrics as LRC, else plain lyrics, the empty text for an
// instrumental track) and every record of that answer, best first (LrclibRanking), each a song
// whose lyrics document holds that text (synced ones parsed) and the record's address
// (BASE/api/get/ID). A 503 with Retry-After is asked again once, after that wait (at most 5 s);
// any other failure (400, 5xx, no answer in time, a body too large, JSON of another shape) ends
// the lookup with the not-found answer. Main thread only.
class LFLrclibController : public TRVRetriever, public TRVFinding {
public:
    using Limits = LrclibLimits;

    LFLrclibController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle,
                       Limits limits = Limits());
    ~LFLrclibController() override;

    std::string identifier() const override;   // "LRCLIB"
    std::string name() const override;         // the table "LRCLIB": "LRCLIB"
    std::string description() const override;  // the table "LRCLIB": "Lyrics(all, open database)"
    std::string version() const override;      // "20270101"

    // Empties the candidate list and asks for the song's lyrics; false (no answer follows) for a
    // song without title or artist, or when the first request could not be sent.
    bool find(const std::shared_ptr<const TRVSong>& song) override;
    // Ends the lookup in flight, or its wait before a retry, without an answer.
    void cancel() override;

    // The retriever's callback for each answer (none after a failure).
    void processAnswer(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song);

protected:
    std::shared_ptr<TRVSongList> lyricsCandidites;  // the current lookup's records, best first

private:
    void didReceiveResponse(platform::URLConnection& connection, const platform::URLResponse& response) override;

    bool send(const std::shared_ptr<const TRVSong>& song);
    bool retryLater(const std::shared_ptr<TRVSong>& song);
    void tryNext(const std::shared_ptr<TRVSong>& song);
    std::optional<std::vector<LrclibMatch>> matchesIn(const std::string& body, double trackSeconds) const;
    void finish(const std::vector<LrclibMatch>& matches, const std::shared_ptr<TRVSong>& song);
    void answer(std::optional<std::string> lyricsText, const std::shared_ptr<TRVSong>& song);

    std::shared_ptr<const platform::Bundle> bundle_;
    const Limits limits_;
    std::unique_ptr<platform::RunLoopTimer> retryTimer_;  // the wait before a retry
    std::string base_;                      // LrclibURLBase when the lookup began
    std::optional<LrclibQueryPlan> plan_;   // of the lookup under way
    std::size_t queryIndex_ = 0;
    std::size_t requestsSent_ = 0;
    bool retried_ = false;
    std::chrono::steady_clock::time_point deadline_;
    long status_ = 0;                       // of the last response
    std::optional<double> retryAfter_;      // its Retry-After, in seconds
};
