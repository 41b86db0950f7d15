/*
 * Turns notices from the player into lyrics lookups and keeps the answer ready for the views.
 * `noticed` only raises flags; `catchUp` later clears what belonged to the old lookup and asks the
 * chain, whose answers arrive in `tookForNow` and `took`. Both fill `lookup_`, rebuild `shown_`
 * and call the lookup listener. The offset in use is the lyrics' own plus `nudge_`, and only the
 * nudge is taken off the player's position. Stepping through candidates replaces `lookup_.found`
 * in place.
 */
#include "follow/TrackFollower.h"

#include "lyrics/Greetings.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "lyrics/sources/SearchedTrack.h"
#include "platform/clock/BoundedWait.h"
#include "player/PlayerModel.h"
#include "services/Translation.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace quillo::follow {
namespace {

// The candidates' lyrics texts, in their order.
std::vector<std::string> candidateTexts(const TRVSongList& candidates) {
    std::vector<std::string> texts;
    for (const auto& song : candidates) {
        const auto lyrics = song->lyrics();
        // A candidate without lyrics still gets an entry, an empty one, so that an index into the
        // texts is also the index into the candidates.
        texts.push_back(lyrics ? lyrics->absoluteString().value_or("") : "");
    }
    return texts;
}

// Album and length are left out: a player that fills them in late causes a new lookup, but the
// offset in use can still carry over.
bool isSameTrack(const lyrics::TrackInfo& a, const lyrics::TrackInfo& b) {
    return a.trackId == b.trackId && a.url == b.url && a.title == b.title && a.artists == b.artists;
}

}  // namespace

TrackFollower::TrackFollower(player::PlayerModel& model, lyrics::LyricsChain& chain, lyrics::LyricsKeeper& keeper)
    : model_(model), chain_(chain), keeper_(keeper) {}

// The callbacks given to the chain capture `this`, so none may run once the follower is gone.
TrackFollower::~TrackFollower() { chain_.cancel(); }

void TrackFollower::noticed(const player::PlayerChanges& changes) {
    news_ = true;
    // Other changes count as news but leave the lyrics found as they are.
    if (changes.player || changes.track || changes.metadata) lookupDue_ = true;
}

void TrackFollower::catchUp() {
    // Cleared first, since a lookup that answers at once sets it again before this method returns.
    news_ = false;
    if (!lookupDue_) return;
    lookupDue_ = false;
    const player::MprisPlayer* followed = model_.player();
    lyrics::TrackInfo next = followed ? trackInfoOf(followed->track()) : lyrics::TrackInfo{};
    Before before;
    // What the answer is compared with is taken now: `offset()` and `found()` read `lookup_` and
    // `nudge_`, which are reset below.
    before.sameTrack = followed && isSameTrack(next, track_);
    before.offset = offset();
    before.origin = found() ? found()->source + found()->origin : "";
    track_ = std::move(next);
    lookup_ = {};
    blessed_.clear();
    shown_.reset();
    candidate_.reset();
    candidatesAsked_ = false;
    stepAsked_.reset();
    nudge_ = 0;
    chain_.cancel();
    // Set before the lookup starts: an answer given at once clears it in `took`, and setting it
    // afterwards would leave it on for good.
    looking_ = followed != nullptr;
    progress_.clear();
    if (!followed) return;
    chain_.lookUp(
        track_, [this, before](lyrics::LyricsLookup lookup) { took(std::move(lookup), before); },
        [this](lyrics::FoundLyrics found) { tookForNow(std::move(found)); });
}

// Shows an early find while later sources are still asked. `looking_` stays on, and the final
// answer replaces `lookup_` whole.
void TrackFollower::tookForNow(lyrics::FoundLyrics found) {
    lookup_.found = std::move(found);
    show(lookup_.found);
    news_ = true;
    if (answered_) answered_();
}

void TrackFollower::took(lyrics::LyricsLookup lookup, const Before& before) {
    looking_ = false;
    lookup_ = std::move(lookup);
    // The greetings may add lines to the document, so they get it before `show` builds the view
    // from it.
    if (lookup_.found && lookup_.found->lyrics) bless(lookup_.found->lyrics);
    show(lookup_.found);
    // Lyrics from the same source and origin keep the offset the user had. If 0.7 s was in use and
    // the lyrics now bring 0.5 themselves, the nudge becomes 0.2; if a save has made their own
    // 0.7, it becomes 0.
    if (before.sameTrack && found() && found()->source + found()->origin == before.origin) nudge_ = before.offset - offset();
    news_ = true;
    if (answered_) answered_();
}

const player::MprisPlayer* TrackFollower::player() const { return model_.player(); }

bool TrackFollower::isStopped() const {
    const player::MprisPlayer* followed = model_.player();
    return followed && followed->status() == player::PlaybackStatus::stopped;
}

bool TrackFollower::isConnected() const { return model_.isConnected(); }

LyricsStatus TrackFollower::status() const {
    using Site = lyrics::LyricsLookup::SiteAnswer;
    using Kind = LyricsStatus::Kind;
    if (!model_.isConnected()) return {Kind::busGone};
    if (!model_.player()) return {Kind::noPlayer};
    // Lyrics found for now take precedence over the lookup still running, so this holds only while
    // there are none.
    if (looking_ && !lookup_.found) return {Kind::looking, "", {}, progress_};
    if (const auto& found = lookup_.found) {
        if (found->instrumental) return {Kind::instrumental, found->source};
        if (!found->isTimed()) return {Kind::plain, found->source, {}, "", looking_};
        // The zero tuple alone: not a line with a word in it.
        const bool wordless = shown_ && shown_->lyrics().noSpaceTuples().size() <= 1;
        return {wordless ? Kind::instrumental : Kind::timed, found->source};
    }
    // With a lookup due but not yet begun, an empty `lookup_` does not mean that nothing was
    // found.
    if (lookupDue_) return {Kind::looking};
    if (track_.title.empty() && track_.url.empty()) return {Kind::untoldTrack};
    if (lookup_.site == Site::unreachable) return {Kind::none, "", LyricsStatus::Why::siteUnreachable};
    if (lookup_.site == Site::noAnswer && !lookup_.notes.empty()) {
        return {Kind::none, "", LyricsStatus::Why::siteSaid, lookup_.notes.back()};
    }
    return {Kind::none, "", LyricsStatus::Why::nothingFound, lyrics::SearchedTrack::described(track_)};
}

std::vector<std::string> TrackFollower::plainLines() const {
    std::vector<std::string> lines;
    if (!found() || found()->isFinal()) return lines;
    std::istringstream text(found()->text.text);
    for (std::string line; std::getline(text, line);) {
        // Text with CRLF line ends leaves a '\r' on each line. It goes before the test for
        // emptiness, so that a blank line is dropped in either form: "a\r\n\r\nb" gives "a" and
        // "b".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// With the player at 10 s and a nudge of 0.5 the lyrics stand at 9.5, so a line timed at 10 begins
// half a second later.
double TrackFollower::position(Clock::time_point now) const { return model_.position(now) - nudge_; }

std::optional<LyricsView::Line> TrackFollower::lineAt(double position) const {
    if (!shown_) return std::nullopt;
    return LyricsView(shown_).lineAt(position);
}

std::optional<TrackFollower::Clock::time_point> TrackFollower::nextChange(Clock::time_point now) const {
    const player::MprisPlayer* followed = model_.player();
    if (!followed || followed->status() != player::PlaybackStatus::playing || !shown_) return std::nullopt;
    const double at = position(now);
    const auto index = shown_->lineBegunAt(at);
    // Before the first line has begun there is no index, and the first tuple is the one awaited.
    const auto next = shown_->lyrics().tupleAtIndex(index ? *index + 1 : 0);
    if (!next) return std::nullopt;
    const double wait = platform::boundedWait((next->time().seconds() - at) / followed->rate());
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
}

double TrackFollower::offset() const {
    const double own = found() && found()->lyrics ? found()->lyrics->offset() : 0;
    return own + nudge_;
}

bool TrackFollower::saveOffset(std::string& message) {
    if (!lookup_.found) {
        message = tr("no lyrics to save");
        return false;
    }
    // The lyrics shown are of the track they were found for, which may no longer play.
    const player::MprisPlayer* followed = model_.player();
    // The player is asked afresh, because its track may differ from `track_` before `catchUp` has
    // run.
    if (lookupDue_ || !followed || !isSameTrack(trackInfoOf(followed->track()), track_)) {
        message = tr("not saved: the track changed");
        return false;
    }
    std::string error;
    if (!keeper_.saveOffset(*lookup_.found, track_, offset(), error)) {
        message = tr("not saved: {}", {error});
        return false;
    }
    const auto& own = lookup_.found->ownFile;
    message = own ? tr("offset saved in {}", {own->string()}) : tr("offset saved in the cache");
    return true;
}

bool TrackFollower::stepCandidate(int step, std::string& message) {
    // The sites are asked once a track when what they gave holds nothing but the lyrics shown
    // (the cache's, or the one candidate of a finder that found them).
    const auto texts = candidateTexts(lookup_.candidates);
    // A single candidate counts as nothing else only if it is the text shown; a different one can
    // be stepped to without asking.
    const bool nothingElse = texts.empty() || (texts.size() == 1 && lyrics::CandidateStep(texts, shownText()).shown());
    if (nothingElse && !candidatesAsked_ && !looking_ && model_.player()) {
        askForCandidates();
        // An answer at once (no site to ask, or what they said is kept) is in already; a later
        // one takes the step then.
        if (chain_.busy()) {
            stepAsked_ = step;
            message = tr("asking the lyrics sites for candidates ...");
            return true;
        }
    }
    return showCandidate(step, message);
}

void TrackFollower::askForCandidates() {
    candidatesAsked_ = true;
    // Only the candidates and the site's answer are replaced; `lookup_.found` stays, so the lyrics
    // shown remain until a step is taken.
    chain_.lookUpCandidates(track_, [this](lyrics::LyricsLookup asked) {
        lookup_.site = asked.site;
        lookup_.candidates = std::move(asked.candidates);
        lookup_.candidateSources = std::move(asked.candidateSources);
        lookup_.candidatesSource = std::move(asked.candidatesSource);
        // Its texts were those of the former list, so `showCandidate` must build it anew.
        candidate_.reset();
        if (!stepAsked_) return;
        std::string message;
        showCandidate(*std::exchange(stepAsked_, std::nullopt), message);
        news_ = true;
        if (told_) told_(message);
    });
}

bool TrackFollower::showCandidate(int step, std::string& message) {
    const auto& candidates = lookup_.candidates;
    if (candidates.empty()) {
        message = tr("no candidates from the lyrics site");
        return false;
    }
    // Built at the first step and then kept, so that further steps go on from the candidate
    // reached.
    if (!candidate_) candidate_.emplace(candidateTexts(candidates), shownText());
    if (candidates.size() == 1 && candidate_->shown()) {
        message = tr("no other candidates: the lyrics shown are the only ones found");
        return false;
    }
    const size_t index = *candidate_->step(step);
    const auto& song = candidates[index];
    auto lyrics = song->lyrics();
    if (!lyrics || !lyrics->absoluteString()) {
        message = tr("candidate {} has no lyrics", {std::to_string(index + 1)});
        return false;
    }
    // As in `took`, the greetings come before the view is built.
    bless(lyrics);
    const std::string origin = song->url() ? song->url()->absoluteString() : "candidate " + std::to_string(index + 1);
    lookup_.found.emplace(lookup_.candidateSources.at(index), origin, TextFile{*lyrics->absoluteString(), "UTF-8", false}, lyrics);
    show(lookup_.found);
    // The nudge was made for the lyrics replaced and would shift these wrongly.
    nudge_ = 0;
    message = tr("candidate {} of {}: {} \u2014 {}", {std::to_string(index + 1), std::to_string(candidates.size()),
                                                       song->name().value_or(""), song->artist().value_or("")});
    return true;
}

std::string TrackFollower::shownText() const { return found() ? found()->text.text : ""; }

// The track stays the same, so `took` can keep the offset if the same lyrics come back.
void TrackFollower::reload() {
    chain_.forget(track_);
    lookupDue_ = true;
    news_ = true;
}

void TrackFollower::bless(const std::shared_ptr<TRVLyrics>& lyrics) {
    // Each document shown once, in the order shown.
    if (std::find(blessed_.begin(), blessed_.end(), lyrics) != blessed_.end()) return;
    blessed_.push_back(lyrics);
    Greetings::bless(*lyrics);
}

void TrackFollower::show(const std::optional<lyrics::FoundLyrics>& found) {
    using Shown = LyricsWithWordTimes::Text;
    // Lyrics without a parsed document leave `shown_` null, and `lineAt` and `nextChange` then
    // give nothing.
    shown_ = found && found->lyrics ? std::make_shared<const LyricsWithWordTimes>(found->lyrics, Shown::asWritten)
                                    : nullptr;
}

lyrics::TrackInfo TrackFollower::trackInfoOf(const player::PlayerTrack& track) {
    lyrics::TrackInfo info;
    info.title = track.title;
    info.artists = track.artists;
    info.album = track.album;
    info.url = track.url;
    // Seconds become whole microseconds, rounded because a product just under a whole number would
    // otherwise lose one.
    if (track.length) info.length = std::chrono::microseconds(std::llround(*track.length * 1e6));
    info.trackId = track.trackId;
    info.asText = track.asText;
    return lyrics::SearchedTrack::of(std::move(info));
}

}  // namespace quillo::follow
