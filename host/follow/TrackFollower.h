#pragma once

#include "lyrics/sources/CandidateStep.h"
#include "lyrics/sources/FoundLyrics.h"
#include "lyrics/sources/LyricsLookup.h"
#include "lyrics/sources/TrackInfo.h"
#include "player/PlayerChanges.h"
#include "view/LyricsStatus.h"
#include "view/LyricsView.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRVLyrics;

namespace quillo::player {
class PlayerModel;
class MprisPlayer;
struct PlayerTrack;
}  // namespace quillo::player

namespace quillo::lyrics {
class LyricsChain;
class LyricsKeeper;
}  // namespace quillo::lyrics

namespace quillo::follow {

// The track that the followed player plays, the lyrics found for it and the line at the
// player's position with the user's offset, kept up to date as the player changes. Main thread.
class TrackFollower {
public:
    using Clock = std::chrono::steady_clock;

    TrackFollower(player::PlayerModel& model, lyrics::LyricsChain& chain, lyrics::LyricsKeeper& keeper);
    ~TrackFollower();  // cancels the lookup under way
    TrackFollower(const TrackFollower&) = delete;
    TrackFollower& operator=(const TrackFollower&) = delete;

    // For the model's listener: notes what changed. Nothing is looked up in there: the notice
    // comes from inside the bus's dispatch.
    void noticed(const player::PlayerChanges& changes);
    // Whether a notice or a lookup's answer came since the last catchUp.
    bool hasNews() const { return news_; }
    // Whether catchUp will ask the sources (the track or its details changed).
    bool needsLookup() const { return lookupDue_; }
    // Whether the sources are being asked: the track is known, its lyrics not yet, or only
    // untimed ones shown until the later sources answer.
    bool isLooking() const { return looking_; }
    // Whether the followed player has stopped: then no lyrics show, whatever it still tells of
    // its last track.
    bool isStopped() const;
    // Takes in what changed: the new track at once, and for another track or new details a
    // lookup of its lyrics, the one under way cancelled. The answer comes from the run loop
    // (at once from the sources at hand) and is told to the lookup listener.
    void catchUp();
    // Called each time a lookup has answered, from the run loop.
    void setLookupListener(std::function<void()> answered) { answered_ = std::move(answered); }
    // For the lyrics site's progress during a lookup: the line the status shows until it ends.
    void progressed(std::string line) { progress_ = std::move(line); }

    const player::MprisPlayer* player() const;
    // False once the session bus went away: nothing more will come.
    bool isConnected() const;
    const lyrics::TrackInfo& track() const { return track_; }
    const std::optional<lyrics::FoundLyrics>& found() const { return lookup_.found; }
    // Why sources gave nothing, from the last lookup (raw text: make it fit for a terminal).
    const std::vector<std::string>& notes() const { return lookup_.notes; }
    // Where the lyrics stand, for each view to tell in its words.
    LyricsStatus status() const;
    // The lines of lyrics found without timing (a player's plain text), to be shown whole; none
    // for timed lyrics or none at all.
    std::vector<std::string> plainLines() const;
    // The timed lyrics found as the views show them (word tags out); none without.
    const std::shared_ptr<const LyricsWithWordTimes>& shown() const { return shown_; }
    // Where the lyrics are at `now`: the player's position, moved by the nudges.
    double position(Clock::time_point now) const;
    // The line begun at the lyrics' position; none before the first or without timed lyrics.
    std::optional<LyricsView::Line> lineAt(double position) const;
    // When the line shown will change by the player's clock; none while nothing moves.
    std::optional<Clock::time_point> nextChange(Clock::time_point now) const;

    // The offset in use: the lyrics' own and the nudges.
    double offset() const;
    // Moves the lyrics by `seconds` (a positive nudge shows each line later).
    void nudge(double seconds) { nudge_ += seconds; }
    // Keeps the offset in use in the lyrics' own file (or the cache); `message` says where or why not.
    bool saveOffset(std::string& message);
    // Shows the next (`step` 1) or the previous (-1) of the lyrics sites' candidates instead of
    // the lyrics shown, round and round from the one shown (see CandidateStep); a save then keeps
    // it in the cache. When the sites gave nothing but the lyrics shown (they came from the
    // cache, or were a finder's only candidate), every site is asked first, once a track:
    // `message` says so and the step is taken once they answered, its message told to the
    // message listener. False, with the reason in `message`, when there is no other candidate.
    bool stepCandidate(int step, std::string& message);
    // Looks the track's lyrics up anew, every source asked again (a site's answer kept for the
    // run too), at the next catchUp.
    void reload();
    // Told a message for the user that comes later than its key: a candidate's, once the sites
    // answered.
    void setMessageListener(std::function<void(const std::string& message)> told) { told_ = std::move(told); }

    // The track as the lyrics sources look it up.
    static lyrics::TrackInfo trackInfoOf(const player::PlayerTrack& track);

private:
    // What a lookup's answer needs of the track shown before it: the same lyrics of the same
    // track keep the offset in use.
    struct Before {
        bool sameTrack = false;
        double offset = 0;
        std::string origin;
    };
    void took(lyrics::LyricsLookup lookup, const Before& before);
    void tookForNow(lyrics::FoundLyrics found);
    void askForCandidates();
    bool showCandidate(int step, std::string& message);
    std::string shownText() const;
    void bless(const std::shared_ptr<TRVLyrics>& lyrics);
    void show(const std::optional<lyrics::FoundLyrics>& found);

    player::PlayerModel& model_;
    lyrics::LyricsChain& chain_;
    lyrics::LyricsKeeper& keeper_;
    bool news_ = true;
    bool lookupDue_ = true;
    bool looking_ = false;  // a lookup is under way
    std::function<void()> answered_;
    std::string progress_;  // the lyrics site's, during a lookup
    lyrics::TrackInfo track_;
    lyrics::LyricsLookup lookup_;
    double nudge_ = 0;
    std::optional<lyrics::CandidateStep> candidate_;  // which is shown, once n or p was pressed
    bool candidatesAsked_ = false;  // the sites were asked for candidates for the track
    std::optional<int> stepAsked_;  // the step to take once they answer
    std::function<void(const std::string& message)> told_;
    std::vector<std::shared_ptr<TRVLyrics>> blessed_;  // those of the last lookup
    std::shared_ptr<const LyricsWithWordTimes> shown_;  // the timed lyrics found, as shown
};

}  // namespace quillo::follow
