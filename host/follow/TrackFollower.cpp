#include "follow/TrackFollower.h"

#include "lyrics/Greetings.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "player/PlayerModel.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace quillo::follow {
namespace {

using Lines = TRVLyricsTupleList;

// The index of the last line begun at `position`; none before the first.
std::optional<size_t> begunAt(const Lines& lines, double position) {
    const auto after = std::partition_point(lines.begin(), lines.end(),
                                            [&](const auto& line) { return line->time().seconds() <= position; });
    if (after == lines.begin()) return std::nullopt;
    return static_cast<size_t>(after - lines.begin() - 1);
}

}  // namespace

TrackFollower::TrackFollower(player::PlayerModel& model, lyrics::LyricsChain& chain, lyrics::LyricsKeeper& keeper)
    : model_(model), chain_(chain), keeper_(keeper) {}

TrackFollower::~TrackFollower() { chain_.cancel(); }

void TrackFollower::noticed(const player::PlayerChanges& changes) {
    news_ = true;
    if (changes.player || changes.track || changes.metadata) lookupDue_ = true;
}

void TrackFollower::catchUp() {
    news_ = false;
    if (!lookupDue_) return;
    lookupDue_ = false;
    const player::MprisPlayer* followed = model_.player();
    lyrics::TrackInfo next = followed ? trackInfoOf(followed->track()) : lyrics::TrackInfo{};
    Before before;
    before.sameTrack = followed && next.trackId == track_.trackId && next.url == track_.url &&
                       next.title == track_.title && next.artists == track_.artists;
    before.offset = offset();
    before.origin = found() ? found()->source + found()->origin : "";
    track_ = std::move(next);
    lookup_ = {};
    blessed_.clear();
    candidate_.reset();
    nudge_ = 0;
    chain_.cancel();
    looking_ = followed != nullptr;
    progress_.clear();
    if (followed) chain_.lookUp(track_, [this, before](lyrics::LyricsLookup lookup) { took(std::move(lookup), before); });
}

void TrackFollower::took(lyrics::LyricsLookup lookup, const Before& before) {
    looking_ = false;
    lookup_ = std::move(lookup);
    if (lookup_.found && lookup_.found->lyrics) bless(lookup_.found->lyrics);
    if (before.sameTrack && found() && found()->source + found()->origin == before.origin) nudge_ = before.offset - offset();
    news_ = true;
    if (answered_) answered_();
}

const player::MprisPlayer* TrackFollower::player() const { return model_.player(); }

bool TrackFollower::isConnected() const { return model_.isConnected(); }

std::string TrackFollower::status() const {
    using Site = lyrics::LyricsLookup::SiteAnswer;
    if (!model_.isConnected()) return "the session bus went away";
    if (!model_.player()) return "no player; waiting for one";
    if (looking_) return progress_.empty() ? "searching" : progress_;
    if (lookup_.found) return lookup_.found->isTimed() ? "" : "lyrics without timing (" + lookup_.found->source + ")";
    if (lookupDue_) return "searching";
    if (track_.title.empty() && track_.url.empty()) return "the player tells nothing of its track";
    if (lookup_.site == Site::unreachable) return "no lyrics: the lyrics site is unreachable";
    if (lookup_.site == Site::noAnswer && !lookup_.notes.empty()) return "no lyrics: " + lookup_.notes.back();
    return "no lyrics found";
}

std::vector<std::string> TrackFollower::plainLines() const {
    std::vector<std::string> lines;
    if (!found() || found()->isTimed()) return lines;
    std::istringstream text(found()->text.text);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

double TrackFollower::position(Clock::time_point now) const { return model_.position(now) - nudge_; }

std::optional<TrackFollower::Line> TrackFollower::lineAt(double position) const {
    if (!found() || !found()->lyrics) return std::nullopt;
    const Lines lines = found()->lyrics->tuples();
    const auto index = begunAt(lines, position);
    if (!index) return std::nullopt;
    return Line{lines[*index]->time().seconds(), lines[*index]->line()};
}

std::optional<TrackFollower::Clock::time_point> TrackFollower::nextChange(Clock::time_point now) const {
    const player::MprisPlayer* followed = model_.player();
    if (!followed || followed->status() != player::PlaybackStatus::playing || !found() || !found()->lyrics)
        return std::nullopt;
    const Lines lines = found()->lyrics->tuples();
    const double at = position(now);
    const auto index = begunAt(lines, at);
    const size_t next = index ? *index + 1 : 0;
    if (next >= lines.size()) return std::nullopt;
    const double wait = (lines[next]->time().seconds() - at) / followed->rate();
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, wait)));
}

double TrackFollower::offset() const {
    const double own = found() && found()->lyrics ? found()->lyrics->offset() : 0;
    return own + nudge_;
}

bool TrackFollower::saveOffset(std::string& message) {
    if (!lookup_.found) {
        message = "no lyrics to save";
        return false;
    }
    std::string error;
    if (!keeper_.saveOffset(*lookup_.found, track_, offset(), error)) {
        message = "not saved: " + error;
        return false;
    }
    const auto& own = lookup_.found->ownFile;
    message = "offset saved in " + (own ? own->string() : std::string("the cache"));
    return true;
}

bool TrackFollower::stepCandidate(int step, std::string& message) {
    const auto& candidates = lookup_.candidates;
    if (candidates.empty()) {
        message = "no candidates from the lyrics site";
        return false;
    }
    const size_t count = candidates.size();
    const long before = candidate_ ? static_cast<long>(*candidate_) : (step > 0 ? -1 : 0);
    const long size = static_cast<long>(count);
    candidate_ = static_cast<size_t>(((before + step) % size + size) % size);
    const auto& song = candidates[*candidate_];
    auto lyrics = song->lyrics();
    if (!lyrics || !lyrics->absoluteString()) {
        message = "candidate " + std::to_string(*candidate_ + 1) + " has no lyrics";
        return false;
    }
    bless(lyrics);
    const std::string origin = song->url() ? song->url()->absoluteString() : "candidate " + std::to_string(*candidate_ + 1);
    lookup_.found.emplace("site", origin, TextFile{*lyrics->absoluteString(), "UTF-8", false}, lyrics);
    nudge_ = 0;
    message = "candidate " + std::to_string(*candidate_ + 1) + " of " + std::to_string(count) + ": " +
              song->name().value_or("") + " \u2014 " + song->artist().value_or("");
    return true;
}

void TrackFollower::bless(const std::shared_ptr<TRVLyrics>& lyrics) {
    // Each document shown once, in the order shown.
    if (std::find(blessed_.begin(), blessed_.end(), lyrics) != blessed_.end()) return;
    blessed_.push_back(lyrics);
    Greetings::bless(*lyrics);
}

lyrics::TrackInfo TrackFollower::trackInfoOf(const player::PlayerTrack& track) {
    lyrics::TrackInfo info;
    info.title = track.title;
    info.artists = track.artists;
    info.album = track.album;
    info.url = track.url;
    if (track.length) info.length = std::chrono::microseconds(std::llround(*track.length * 1e6));
    info.trackId = track.trackId;
    info.asText = track.asText;
    return info;
}

}  // namespace quillo::follow
